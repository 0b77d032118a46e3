/*
 * Finds packaged texts by id and converts between JSON text and SaveNode trees. LoadText checks
 * the id, then searches the roots in order; ParseJson parses the text and lets FromJson build the
 * tree, turning its exceptions into an error message. ToJsonText goes the opposite way through
 * ToJson. The two directions are not exact mirrors: "$type" is written from a record's type name
 * but read back as an ordinary field.
 */
#include "game/data/DataPlatform.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Settings.h"

namespace lurk {

namespace {

constexpr std::uintmax_t kMaxCatalogueBytes = 4u * 1024u * 1024u;
constexpr int kMaxDepth = 128;

// Accepts relative names with '/' between non-empty parts, such as "data/Stages". "../Stages",
// "data//Stages" and "data/" are refused.
bool IsSafeId(std::string_view id) {
  // Joining an absolute path to a root would replace the root, so a leading slash is turned away
  // here.
  if (id.empty() || id.front() == '/' || id.find('\\') != std::string_view::npos) return false;
  if (id.size() >= 2 && id[1] == ':') return false;
  std::size_t start = 0;
  // The test is `<=` so that a trailing slash still yields one last, empty part, which is refused:
  // for "data/" the final pass starts at 5, the size of the id.
  while (start <= id.size()) {
    const auto end = id.find('/', start);
    const std::string_view part = id.substr(start, end == std::string_view::npos ? id.npos : end - start);
    if (part == ".." || part == "." || part.empty()) return false;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return true;
}

// Folders in search order: the environment's choice, the one beside the executable, then the
// source tree. A document absent from one folder is still looked for in the next, so an override
// folder need not be complete.
std::vector<std::string> Roots() {
  std::vector<std::string> roots;
  if (const char* env = std::getenv("LURK_ASSETS_DIR"); env != nullptr && *env != '\0') roots.emplace_back(env);
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) roots.push_back((exe.parent_path() / "assets").string());
  roots.emplace_back(std::string(LURK_SOURCE_DIR) + "/assets");
  return roots;
}

SaveNode FromJson(const nlohmann::json& j, int depth) {
  // The outermost value has depth 0, so depth 128 is accepted and 129 refused. This bounds the
  // recursion on deeply nested input.
  if (depth > kMaxDepth) throw std::runtime_error("nesting too deep");
  switch (j.type()) {
    case nlohmann::json::value_t::null: return SaveNode::MakeNull();
    case nlohmann::json::value_t::boolean: return SaveNode::MakeBool(j.get<bool>());
    case nlohmann::json::value_t::number_integer: return SaveNode::MakeInt(j.get<std::int64_t>());
    case nlohmann::json::value_t::number_unsigned: {
      const auto v = j.get<std::uint64_t>();
      // The parser stores non-negative integers as unsigned, so 5 arrives here and becomes an Int.
      // Values above INT64_MAX would not fit and become floats, which may lose their last digits.
      if (v > static_cast<std::uint64_t>(INT64_MAX)) return SaveNode::MakeFloat(static_cast<double>(v));
      return SaveNode::MakeInt(static_cast<std::int64_t>(v));
    }
    case nlohmann::json::value_t::number_float: return SaveNode::MakeFloat(j.get<double>());
    case nlohmann::json::value_t::string: return SaveNode::MakeString(j.get<std::string>());
    case nlohmann::json::value_t::array: {
      SaveNode list = SaveNode::MakeList();
      for (const auto& item : j) list.Push(FromJson(item, depth + 1));
      return list;
    }
    case nlohmann::json::value_t::object: {
      SaveNode record = SaveNode::MakeRecord("");
      // nlohmann::json keeps object keys sorted, so the fields come in key order, not in the order
      // of the document.
      for (const auto& [key, value] : j.items()) record.Add(key, FromJson(value, depth + 1));
      return record;
    }
    default: throw std::runtime_error("unsupported JSON value");
  }
}

nlohmann::ordered_json ToJson(const SaveNode& node) {
  switch (node.GetKind()) {
    case SaveNode::Kind::Null: return nullptr;
    case SaveNode::Kind::Bool: return node.AsBool();
    case SaveNode::Kind::Int: return node.AsInt();
    case SaveNode::Kind::Float: {
      const double v = node.AsFloat();
      // JSON has no form for infinity or NaN, so such values are written as null and lose their
      // float kind.
      if (!std::isfinite(v)) return nullptr;
      return v;
    }
    case SaveNode::Kind::String: return *node.AsString();
    case SaveNode::Kind::List: {
      auto out = nlohmann::ordered_json::array();
      for (const SaveNode& item : node.Items()) out.push_back(ToJson(item));
      return out;
    }
    case SaveNode::Kind::Record: {
      // The ordered type keeps insertion order, which holds "$type" in front of the fields. A
      // record without a type name gets no such entry.
      auto out = nlohmann::ordered_json::object();
      if (!node.TypeName().empty()) out["$type"] = node.TypeName();
      for (const auto& [name, value] : node.Fields()) out[name] = ToJson(value);
      return out;
    }
  }
  return nullptr;
}

}  // namespace

std::optional<std::string> DataPlatform::LoadText(std::string_view id) {
  if (!IsSafeId(id)) {
    Log::Warningf("[Resources] Refused resource id '{}'", id);
    return std::nullopt;
  }
  for (const std::string& root : Roots()) {
    for (const char* ext : {".json", ".txt"}) {
      const std::filesystem::path path = std::filesystem::path(root) / (std::string(id) + ext);
      std::error_code ec;
      if (!std::filesystem::is_regular_file(path, ec)) continue;
      const auto size = std::filesystem::file_size(path, ec);
      // An oversized file ends the search instead of falling through to a later root. Exactly
      // 4,194,304 bytes is still accepted.
      if (ec || size > kMaxCatalogueBytes) {
        Log::Warningf("[Resources] {} is unreadable or too large", path.string());
        return std::nullopt;
      }
      std::ifstream in(path, std::ios::binary);
      std::ostringstream text;
      text << in.rdbuf();
      // `in` has failed when the file could not be opened. An empty file does not fail it and
      // answers with an empty string, not nullopt.
      if (!in) return std::nullopt;
      return text.str();
    }
  }
  return std::nullopt;
}

std::optional<SaveNode> DataPlatform::ParseJson(std::string_view text, std::string& error) {
  // With exceptions switched off, bad input gives a discarded value, which the next check turns
  // into the error message.
  const auto json = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (json.is_discarded()) {
    error = "not valid JSON";
    return std::nullopt;
  }
  try {
    return FromJson(json, 0);
  } catch (const std::exception& e) {
    error = e.what();
    return std::nullopt;
  }
}

std::string DataPlatform::ToJsonText(const SaveNode& node) {
  // The replace handler swaps invalid UTF-8 bytes for the replacement character; the default
  // handler would throw.
  return ToJson(node).dump(4, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void DataPlatform::ClearSettings() {
  const std::string path = DataFolder::File(Settings::FileName);
  std::error_code ec;
  // Removing a file that does not exist is no error, so a repeated call stays silent.
  if (!path.empty()) std::filesystem::remove(path, ec);
  if (ec) Log::Warningf("[Settings] Cannot delete {}: {}", path, ec.message());
}

}  // namespace lurk
