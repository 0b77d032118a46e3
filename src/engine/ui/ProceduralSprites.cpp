/*
 * Each picture request becomes a string key and a size for Cut, which returns the cached sprite or
 * cuts it from the atlas on a miss. One mutex guards both the atlas and the sprite map. It is not
 * recursive, so code that holds it must not call Cut or Atlas.
 */
#include "engine/ui/ProceduralSprites.h"

#include <cmath>
#include <map>
#include <mutex>
#include <string>

#include "engine/log/Log.h"

namespace lurk {

namespace {

struct Cache {
  std::mutex mutex;
  std::shared_ptr<UIAtlas> atlas;
  std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

// The caller must hold `c.mutex`. An empty slot, at first use or after UseAtlas(nullptr), loads
// the default atlas here.
std::shared_ptr<UIAtlas> AtlasLocked(Cache& c) {
  if (!c.atlas) c.atlas = UIAtlas::LoadDefault();
  return c.atlas;
}

// The sprite of atlas entry `entry` at `size`, made once per key.
std::shared_ptr<Sprite> Cut(const std::string& key, std::string_view entry, glm::vec2 size) {
  Cache& c = TheCache();
  std::lock_guard lock(c.mutex);
  if (auto it = c.sprites.find(key); it != c.sprites.end()) return it->second;
  std::shared_ptr<Sprite> sprite = AtlasLocked(c)->MakeSprite(entry, size);
  if (!sprite) Log::Warningf("[UIAtlas] No picture named '{}' in the interface atlas.", entry);
  // A null result is stored too, so a missing picture warns once per key until UseAtlas empties
  // the map.
  c.sprites.emplace(key, sprite);
  return sprite;
}

}  // namespace

std::shared_ptr<Sprite> ProceduralSprites::Disc(int size) {
  const float s = static_cast<float>(size);
  return Cut("disc:" + std::to_string(size), "disc", {s, s});
}

std::shared_ptr<Sprite> ProceduralSprites::Ring(int size, float thickness) {
  // The key is built from the chosen entry, not from `thickness`, so 0.05 and 0.11 share one
  // "ring-10" sprite per size.
  const std::string_view entry =
      std::abs(thickness - 0.10f) <= std::abs(thickness - 0.14f) ? "ring-10" : "ring-14";
  const float s = static_cast<float>(size);
  return Cut(std::string(entry) + ":" + std::to_string(size), entry, {s, s});
}

std::shared_ptr<Sprite> ProceduralSprites::RoundedRect(int radius) {
  Cache& c = TheCache();
  glm::vec2 size(static_cast<float>(radius * 4));
  {
    // The lock ends with this block because Cut takes the same mutex.
    std::lock_guard lock(c.mutex);
    // The atlas's panel has corners as wide as its border; scaling it scales them.
    if (const UIAtlas::Entry* e = AtlasLocked(c)->Find("rounded"); e != nullptr && e->border.x > 0) {
      // With a border of 24 and an entry 96 wide, radius 32 scales by 4/3 to a width of 128.
      size = glm::vec2(e->rect.z, e->rect.w) * (static_cast<float>(radius) / e->border.x);
    }
  }
  return Cut("rounded:" + std::to_string(radius), "rounded", size);
}

std::shared_ptr<Sprite> ProceduralSprites::Icon(std::string_view name, int size) {
  const float s = static_cast<float>(size);
  return Cut(std::string(name) + ":" + std::to_string(size), name, {s, s});
}

std::shared_ptr<UIAtlas> ProceduralSprites::Atlas() {
  Cache& c = TheCache();
  std::lock_guard lock(c.mutex);
  return AtlasLocked(c);
}

void ProceduralSprites::UseAtlas(std::shared_ptr<UIAtlas> atlas) {
  Cache& c = TheCache();
  std::lock_guard lock(c.mutex);
  c.atlas = std::move(atlas);
  // The kept sprites were cut from the previous atlas; without this their keys would go on
  // returning them.
  c.sprites.clear();
}

}  // namespace lurk
