#include "engine/ui/UIAtlas.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/log/Log.h"
#include "engine/platform/Resources.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"

namespace lurk {

namespace {

std::optional<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || size > Resources::MaxFileBytes) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool IsCount(const nlohmann::json& v) { return v.is_number_integer() && v.get<std::int64_t>() >= 0; }

}  // namespace

std::shared_ptr<UIAtlas> UIAtlas::FromBytes(const std::vector<std::uint8_t>& png, std::string_view json,
                                            std::string& error) {
  const std::shared_ptr<TextureData> picture = Resources::DecodeTexture(png.data(), png.size(), error);
  if (!picture) return nullptr;
  const nlohmann::json index = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
  if (index.is_discarded() || !index.is_object() || !index.contains("sprites") ||
      !index["sprites"].is_object()) {
    error = "the index is not an atlas index";
    return nullptr;
  }
  auto atlas = std::make_shared<UIAtlas>();
  for (const auto& [name, e] : index["sprites"].items()) {
    const bool shaped = e.is_object() && e.contains("x") && e.contains("y") && e.contains("w") &&
                        e.contains("h") && IsCount(e["x"]) && IsCount(e["y"]) && IsCount(e["w"]) &&
                        IsCount(e["h"]);
    if (!shaped) {
      error = "entry '" + name + "' has no pixel rectangle";
      return nullptr;
    }
    const std::int64_t x = e["x"], y = e["y"], w = e["w"], h = e["h"];
    if (w == 0 || h == 0 || x + w > picture->width || y + h > picture->height) {
      error = "entry '" + name + "' lies outside the picture";
      return nullptr;
    }
    Entry entry;
    entry.rect = glm::ivec4(x, y, w, h);
    if (e.contains("border")) {
      const nlohmann::json& b = e["border"];
      if (!b.is_array() || b.size() != 4 || !IsCount(b[0]) || !IsCount(b[1]) || !IsCount(b[2]) ||
          !IsCount(b[3]) || b[0].get<std::int64_t>() + b[2].get<std::int64_t>() > w ||
          b[1].get<std::int64_t>() + b[3].get<std::int64_t>() > h) {
        error = "entry '" + name + "' has a border that does not fit it";
        return nullptr;
      }
      entry.border = glm::vec4(b[0].get<float>(), b[1].get<float>(), b[2].get<float>(), b[3].get<float>());
    }
    atlas->entries_.emplace(name, entry);
  }
  if (atlas->entries_.empty()) {
    error = "the index names no pictures";
    return nullptr;
  }
  auto texture = std::make_shared<Texture>(picture->width, picture->height);
  texture->name = "ui/atlas";
  texture->pixels() = std::move(picture->rgba);
  atlas->texture_ = std::move(texture);
  return atlas;
}

std::shared_ptr<UIAtlas> UIAtlas::LoadFolder(const std::string& folder, std::string& error) {
  const std::filesystem::path dir = std::filesystem::path(folder) / "ui";
  const auto png = ReadFile(dir / "atlas.png");
  const auto json = ReadFile(dir / "atlas.json");
  if (!png || !json) {
    error = (dir / (png ? "atlas.json" : "atlas.png")).string() + " cannot be read";
    return nullptr;
  }
  std::shared_ptr<UIAtlas> atlas =
      FromBytes(*png, std::string_view(reinterpret_cast<const char*>(json->data()), json->size()), error);
  if (!atlas) error = (dir / "atlas").string() + ": " + error;
  return atlas;
}

std::shared_ptr<UIAtlas> UIAtlas::LoadDefault() {
  std::vector<std::string> folders = Resources::Roots();
  for (std::string& f : Font::AssetFolders()) folders.push_back(std::move(f));
  return LoadFirst(folders);
}

std::shared_ptr<UIAtlas> UIAtlas::LoadFirst(const std::vector<std::string>& folders) {
  for (const std::string& folder : folders) {
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::path(folder) / "ui" / "atlas.json", ec)) continue;
    std::string error;
    if (std::shared_ptr<UIAtlas> atlas = LoadFolder(folder, error)) return atlas;
    Log::Errorf("[UIAtlas] The interface atlas is broken ({}); icons show as plain squares.", error);
    return Fallback();
  }
  Log::Error("[UIAtlas] No interface atlas (ui/atlas.png) in any asset folder; icons show as plain squares.");
  return Fallback();
}

std::shared_ptr<UIAtlas> UIAtlas::Fallback() {
  auto atlas = std::make_shared<UIAtlas>();
  atlas->texture_ = Texture::White();
  atlas->fallback_ = true;
  return atlas;
}

bool UIAtlas::Has(std::string_view name) const { return fallback_ || entries_.find(name) != entries_.end(); }

const UIAtlas::Entry* UIAtlas::Find(std::string_view name) const {
  const auto it = entries_.find(name);
  return it == entries_.end() ? nullptr : &it->second;
}

std::vector<std::string> UIAtlas::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, entry] : entries_) names.push_back(name);
  return names;
}

std::shared_ptr<Sprite> UIAtlas::MakeSprite(std::string_view name, glm::vec2 size) const {
  auto sprite = std::make_shared<Sprite>();
  sprite->name = std::string(name);
  sprite->texture = texture_;
  sprite->size = size;
  if (fallback_) return sprite;  // the whole white texel, no border: a plain square
  const Entry* e = Find(name);
  if (e == nullptr) return nullptr;
  const float w = static_cast<float>(texture_->width());
  const float h = static_cast<float>(texture_->height());
  sprite->uv =
      glm::vec4(static_cast<float>(e->rect.x) / w, static_cast<float>(e->rect.y) / h,
                static_cast<float>(e->rect.x + e->rect.z) / w, static_cast<float>(e->rect.y + e->rect.w) / h);
  // A nine-slice border is drawn at its sprite-pixel size and cut at the same fraction of the
  // entry, so it scales with the sprite: a rounded panel of half the size has half the radius.
  const glm::vec2 scale = size / glm::vec2(static_cast<float>(e->rect.z), static_cast<float>(e->rect.w));
  sprite->border = e->border * glm::vec4(scale.x, scale.y, scale.x, scale.y);
  return sprite;
}

}  // namespace lurk
