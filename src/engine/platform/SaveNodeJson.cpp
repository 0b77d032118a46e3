/*
 * Turns a record graph into JSON text by building an ordered JSON tree recursively, and turns JSON
 * text back into a graph by listening to the parser's events. While parsing, a stack of pointers
 * tracks the open containers: a start event places an empty node in its parent and pushes it, a
 * value lands in the container on top, and an end event pops. An event that answers false stops
 * the parse, with the reason left in the builder's error text.
 */
#include "engine/platform/SaveNodeJson.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <vector>

namespace lurk {
namespace {

using Json = nlohmann::ordered_json;

Json ToJson(const SaveNode& node, bool typeNames) {
  switch (node.GetKind()) {
    case SaveNode::Kind::Null: return nullptr;
    case SaveNode::Kind::Bool: return node.AsBool();
    case SaveNode::Kind::Int: return node.AsInt();
    case SaveNode::Kind::Float: {
      const double d = node.AsFloat();
      return std::isfinite(d) ? Json(d) : Json(nullptr);
    }
    case SaveNode::Kind::String: return *node.AsString();
    case SaveNode::Kind::List: {
      Json array = Json::array();
      for (const SaveNode& item : node.Items()) array.push_back(ToJson(item, typeNames));
      return array;
    }
    case SaveNode::Kind::Record: {
      Json object = Json::object();
      if (typeNames && !node.TypeName().empty()) object["$type"] = node.TypeName();
      // Assigning by name means a repeated field keeps its first position but ends with its last
      // value.
      for (const auto& [name, value] : node.Fields()) object[name] = ToJson(value, typeNames);
      return object;
    }
  }
  return nullptr;
}

// Builds the graph straight from the parser's events, so nesting is checked before it is built.
class GraphBuilder : public nlohmann::json_sax<Json> {
 public:
  std::optional<SaveNode> root;
  std::string error;

  bool null() override { return Value(SaveNode::MakeNull()); }
  bool boolean(bool v) override { return Value(SaveNode::MakeBool(v)); }
  bool number_integer(number_integer_t v) override { return Value(SaveNode::MakeInt(v)); }
  bool number_unsigned(number_unsigned_t v) override {
    // The parser reports non-negative integers here, not only huge ones. 9223372036854775807 still
    // becomes an integer; 9223372036854775809 does not fit and becomes the float
    // 9223372036854775808.
    if (v > static_cast<number_unsigned_t>(std::numeric_limits<std::int64_t>::max())) {
      return Value(SaveNode::MakeFloat(static_cast<double>(v)));
    }
    return Value(SaveNode::MakeInt(static_cast<std::int64_t>(v)));
  }
  bool number_float(number_float_t v, const string_t&) override { return Value(SaveNode::MakeFloat(v)); }
  bool string(string_t& v) override { return Value(SaveNode::MakeString(std::move(v))); }
  bool binary(binary_t&) override {
    error = "binary values are not JSON";
    return false;
  }
  bool start_object(std::size_t) override { return Open(SaveNode::MakeRecord("")); }
  bool key(string_t& k) override {
    // The name waits here for the event of its value, which comes next. Place moves it into the
    // field before a nested object can overwrite it.
    key_ = std::move(k);
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(SaveNode::MakeList()); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
    error = ex.what();
    return false;
  }

 private:
  // Places a value in the open container (or as the root) and answers where it now lives.
  SaveNode* Place(SaveNode value) {
    if (stack_.empty()) {
      root = std::move(value);
      return &*root;
    }
    SaveNode* parent = stack_.back();
    if (parent->IsList()) return &parent->Push(std::move(value));
    return &parent->Add(std::move(key_), std::move(value));
  }
  bool Value(SaveNode value) {
    Place(std::move(value));
    return true;
  }
  bool Open(SaveNode container) {
    // Checked before placing, so with 128 containers open the 129th is refused, while plain values
    // inside the 128th are still accepted.
    if (static_cast<int>(stack_.size()) >= SaveNodeJson::MaxDepth) {
      error = "the document is nested too deeply";
      return false;
    }
    // Children are only ever added to the innermost container, so these pointers stay valid.
    stack_.push_back(Place(std::move(container)));
    return true;
  }
  bool Close() {
    stack_.pop_back();
    return true;
  }

  std::vector<SaveNode*> stack_;
  std::string key_;
};

}  // namespace

std::string SaveNodeJson::ToText(const SaveNode& node, int indent, bool typeNames) {
  // Text that is not valid UTF-8 is written with replacement characters rather than failing.
  return ToJson(node, typeNames).dump(indent, ' ', false, Json::error_handler_t::replace);
}

std::optional<SaveNode> SaveNodeJson::Parse(std::string_view text, std::string& error) {
  GraphBuilder builder;
  // The final argument asks for strict parsing: text left over after the first JSON value is an
  // error.
  const bool ok =
      Json::sax_parse(text.begin(), text.end(), &builder, nlohmann::detail::input_format_t::json, true);
  if (!ok || !builder.root) {
    error = builder.error.empty() ? "not a JSON document" : builder.error;
    return std::nullopt;
  }
  return std::move(builder.root);
}

}  // namespace lurk
