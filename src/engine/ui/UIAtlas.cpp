/*
 * Loads named pixel rectangles and their borders from one shared picture and cuts sprites out of
 * it. LoadDefault gathers the folders, LoadFirst picks the first that has an atlas, and LoadFolder
 * prefers the binary form, turning to PNG plus JSON when that fails. Both readers check an entry
 * against the picture before storing it, so MakeSprite divides by sizes that are not zero. The
 * loaders below LoadFirst report a failure as null with a reason in the error string; LoadFirst
 * logs it and returns a fallback atlas of plain white squares.
 */
#include "engine/ui/UIAtlas.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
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
  // The size is checked before reading, so an oversized file is not pulled into memory.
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
  // The last argument turns exceptions off: broken JSON comes back as a discarded value, which the
  // next check catches.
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
      // Left plus right must fit the width, and bottom plus top the height: in an entry 32 pixels
      // wide, [20, 0, 12, 0] passes and [20, 0, 13, 0] does not.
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

namespace {

constexpr std::array<std::uint8_t, 8> kBlobMagic = {'L', 'U', 'R', 'K', 'A', 'T', 'L', 'S'};
// Eight magic bytes, then five 32-bit fields: version, width, height, entry count and index size
// in bytes.
constexpr std::size_t kBlobHeader = 8 + 4 * 5;
constexpr std::uint32_t kBlobVersion = 1;
constexpr std::uint32_t kMaxSide = 8192;

// Puts the value together byte by byte, lowest first, so neither the machine's byte order nor the
// alignment of p matters. The caller must have four readable bytes at p. The bytes 0x10, 0x02, 0,
// 0 give 528.
std::uint32_t U32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
         (std::uint32_t{p[3]} << 24);
}

}  // namespace

// Reads the header and the index but leaves the pixels on disk; the exact size check shows that
// they are there in full.
std::shared_ptr<UIAtlas> UIAtlas::FromBlobFile(const std::string& path, std::string& error) {
  std::error_code ec;
  const std::uintmax_t fileSize = std::filesystem::file_size(path, ec);
  std::ifstream in(path, std::ios::binary);
  std::array<std::uint8_t, kBlobHeader> head{};
  if (ec || !in || !in.read(reinterpret_cast<char*>(head.data()), head.size())) {
    error = "cannot be read";
    return nullptr;
  }
  if (!std::equal(kBlobMagic.begin(), kBlobMagic.end(), head.begin()) || U32(&head[8]) != kBlobVersion) {
    error = "not an atlas of this version";
    return nullptr;
  }
  const std::uint32_t width = U32(&head[12]), height = U32(&head[16]);
  const std::uint32_t count = U32(&head[20]), indexBytes = U32(&head[24]);
  // The index size is held against the real file size before a buffer of that size is allocated.
  if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide || count == 0 ||
      indexBytes > fileSize) {
    error = "the header does not describe an atlas";
    return nullptr;
  }
  const std::uintmax_t pixelsAt = kBlobHeader + std::uintmax_t{indexBytes};
  // A 2 by 2 picture with an index of 50 bytes must be exactly 28 + 50 + 16 = 94 bytes long.
  if (fileSize != pixelsAt + std::uintmax_t{width} * height * 4) {
    error = "the file's size does not match its header";
    return nullptr;
  }
  std::vector<std::uint8_t> index(indexBytes);
  if (!in.read(reinterpret_cast<char*>(index.data()), static_cast<std::streamsize>(index.size()))) {
    error = "the index cannot be read";
    return nullptr;
  }
  auto atlas = std::make_shared<UIAtlas>();
  std::size_t at = 0;
  // An entry is a 16-bit name length, the name, and eight 32-bit numbers: the rectangle, then the
  // border. A name of 5 bytes therefore makes an entry of 39 bytes.
  for (std::uint32_t i = 0; i < count; ++i) {
    // The checks in this loop keep at from passing index.size(), so the unsigned subtraction
    // cannot wrap.
    if (index.size() - at < 2) {
      error = "the index is cut short";
      return nullptr;
    }
    const std::size_t nameBytes = std::size_t{index[at]} | (std::size_t{index[at + 1]} << 8);
    at += 2;
    if (nameBytes == 0 || index.size() - at < nameBytes + 32) {
      error = "the index is cut short";
      return nullptr;
    }
    std::string name(reinterpret_cast<const char*>(&index[at]), nameBytes);
    at += nameBytes;
    std::uint32_t v[8];
    for (std::uint32_t& x : v) {
      x = U32(&index[at]);
      at += 4;
    }
    // Widened to 64 bits, so that x + w cannot wrap around and seem to fit.
    const std::uint64_t x = v[0], y = v[1], w = v[2], h = v[3];
    if (w == 0 || h == 0 || x + w > width || y + h > height) {
      error = "entry '" + name + "' lies outside the picture";
      return nullptr;
    }
    if (std::uint64_t{v[4]} + v[6] > w || std::uint64_t{v[5]} + v[7] > h) {
      error = "entry '" + name + "' has a border that does not fit it";
      return nullptr;
    }
    Entry entry;
    entry.rect =
        glm::ivec4(static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h));
    entry.border = glm::vec4(static_cast<float>(v[4]), static_cast<float>(v[5]), static_cast<float>(v[6]),
                             static_cast<float>(v[7]));
    atlas->entries_.emplace(std::move(name), entry);
  }
  // Leftover bytes mean that the entry count and the index size disagree, so the file is refused.
  if (at != index.size()) {
    error = "the index is longer than its entries";
    return nullptr;
  }
  // The pixels go straight from the file into the texture the first time it is drawn.
  auto texture =
      Texture::Painted(static_cast<int>(width), static_cast<int>(height), [path, pixelsAt](Texture& t) {
        std::vector<std::uint8_t>& px = t.pixels();
        std::ifstream file(path, std::ios::binary);
        file.seekg(static_cast<std::streamoff>(pixelsAt));
        file.read(reinterpret_cast<char*>(px.data()), static_cast<std::streamsize>(px.size()));
        if (!file) {
          // A failed read can leave part of the buffer filled, so all of it is overwritten with
          // opaque white.
          std::fill(px.begin(), px.end(), std::uint8_t{255});
          Log::Errorf("[UIAtlas] {} could not be read again; icons show as plain squares", path);
        }
      });
  texture->name = "ui/atlas";
  atlas->texture_ = std::move(texture);
  return atlas;
}

std::shared_ptr<UIAtlas> UIAtlas::LoadFolder(const std::string& folder, std::string& error) {
  const std::filesystem::path dir = std::filesystem::path(folder) / "ui";
  std::error_code ec;
  if (const std::filesystem::path blob = dir / "atlas.bin"; std::filesystem::exists(blob, ec)) {
    if (std::shared_ptr<UIAtlas> atlas = FromBlobFile(blob.string(), error)) return atlas;
    Log::Warningf("[UIAtlas] {}: {}; reading the picture instead", blob.string(), error);
  }
  const auto png = ReadFile(dir / "atlas.png");
  const auto json = ReadFile(dir / "atlas.json");
  if (!png || !json) {
    // When both files are missing, the message names the PNG.
    error = (dir / (png ? "atlas.json" : "atlas.png")).string() + " cannot be read";
    return nullptr;
  }
  std::shared_ptr<UIAtlas> atlas =
      FromBytes(*png, std::string_view(reinterpret_cast<const char*>(json->data()), json->size()), error);
  if (!atlas) error = (dir / "atlas").string() + ": " + error;
  return atlas;
}

std::shared_ptr<UIAtlas> UIAtlas::LoadDefault() {
  // The resource roots come first, so an atlas there wins over one in the font asset folders.
  std::vector<std::string> folders = Resources::Roots();
  for (std::string& f : Font::AssetFolders()) folders.push_back(std::move(f));
  return LoadFirst(folders);
}

std::shared_ptr<UIAtlas> UIAtlas::LoadFirst(const std::vector<std::string>& folders) {
  for (const std::string& folder : folders) {
    std::error_code ec;
    const std::filesystem::path dir = std::filesystem::path(folder) / "ui";
    // Folders with neither index are passed over silently. The first folder that has one ends the
    // search: if its atlas turns out broken, later folders are not tried and the fallback is
    // returned.
    if (!std::filesystem::exists(dir / "atlas.bin", ec) && !std::filesystem::exists(dir / "atlas.json", ec))
      continue;
    std::string error;
    if (std::shared_ptr<UIAtlas> atlas = LoadFolder(folder, error)) return atlas;
    Log::Errorf("[UIAtlas] The interface atlas is broken ({}); icons show as plain squares.", error);
    return Fallback();
  }
  Log::Error("[UIAtlas] No interface atlas (ui/atlas.png) in any asset folder; icons show as plain squares.");
  return Fallback();
}

// Has says yes to any name on this atlas and MakeSprite does not look for an entry, so callers
// need no special case for missing art.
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

// The size is the one wanted for the sprite and may differ from the entry's pixels. An unknown
// name gives null, except on the fallback atlas.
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
  // An entry at x = 64 that is 32 wide, in a picture 256 wide, gets u from 0.25 to 0.375.
  sprite->uv =
      glm::vec4(static_cast<float>(e->rect.x) / w, static_cast<float>(e->rect.y) / h,
                static_cast<float>(e->rect.x + e->rect.z) / w, static_cast<float>(e->rect.y + e->rect.w) / h);
  // A nine-slice border is drawn at its sprite-pixel size and cut at the same fraction of the
  // entry, so it scales with the sprite: a rounded panel of half the size has half the radius.
  const glm::vec2 scale = size / glm::vec2(static_cast<float>(e->rect.z), static_cast<float>(e->rect.w));
  // A 64 by 64 entry with a border of 16 on each side, asked for at 32 by 32, gets a border of 8.
  sprite->border = e->border * glm::vec4(scale.x, scale.y, scale.x, scale.y);
  return sprite;
}

}  // namespace lurk
