// The one texture every interface picture is cut from, so images drawn one after another batch
// into one draw call. The build draws it into ui/atlas.png with its index ui/atlas.json (name ->
// pixel rectangle, nine-slice border), and the same into ui/atlas.bin, which loads without
// decoding: the index is read at launch, the pixels straight into the texture when it is first
// drawn. When the files are missing or broken the atlas falls back to a plain white square for
// every name, so buttons and panels still show.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Sprite.h"

namespace lurk {

class Texture;

class UIAtlas {
 public:
  struct Entry {
    glm::ivec4 rect{0};      // x, y (top), width, height in atlas pixels
    glm::vec4 border{0.0f};  // left, bottom, right, top in atlas pixels
  };

  // Decodes the picture and parses the index; nullptr with `error` when the picture does not
  // decode, the index is not valid, or an entry lies outside the picture.
  static std::shared_ptr<UIAtlas> FromBytes(const std::vector<std::uint8_t>& png, std::string_view json,
                                            std::string& error);
  // The built atlas file (tools/icons: index, then raw pixels); nullptr with `error` when it is
  // not one, its index does not fit its picture, or its size does not match.
  static std::shared_ptr<UIAtlas> FromBlobFile(const std::string& path, std::string& error);
  // <folder>/ui/atlas.bin, else atlas.png and atlas.json; nullptr with `error` when they are
  // missing or broken.
  static std::shared_ptr<UIAtlas> LoadFolder(const std::string& folder, std::string& error);
  // The first asset folder (resource roots, then the build's asset folders) that has the atlas;
  // on failure one error line is logged and the fallback is returned. Never nullptr.
  static std::shared_ptr<UIAtlas> LoadDefault();
  // The same over the given folders, in order.
  static std::shared_ptr<UIAtlas> LoadFirst(const std::vector<std::string>& folders);
  // Every name answers with the whole of a 1 × 1 white texture.
  static std::shared_ptr<UIAtlas> Fallback();

  bool IsFallback() const { return fallback_; }
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  bool Has(std::string_view name) const;
  const Entry* Find(std::string_view name) const;
  std::vector<std::string> Names() const;

  // A new sprite of entry `name` that counts as `size` pixels (its nine-slice border scaled
  // alike); nullptr for a name the atlas lacks. The fallback answers a white square, no border.
  std::shared_ptr<Sprite> MakeSprite(std::string_view name, glm::vec2 size) const;

 private:
  std::shared_ptr<Texture> texture_;
  std::map<std::string, Entry, std::less<>> entries_;
  bool fallback_ = false;
};

}  // namespace lurk
