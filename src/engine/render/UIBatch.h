// The interface triangles of one pass (every screen canvas, or every world-space canvas, of a
// frame) merged into as few draw calls as possible: consecutive commands stay in one call as long
// as their clip rectangle is the same and their textures fit the texture units a call binds at
// once (each vertex carries the unit it samples), and no large picture would share a call with
// another texture. Drawing order is kept exactly. Its buffers are
// reserved once and reused frame after frame.
#pragma once

#include <glm/glm.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/ui/UIDrawList.h"

namespace lurk {

class Texture;

class UIBatch {
 public:
  static constexpr int kTextureUnits = 8;
  // Textures one call may sample, up to kTextureUnits: fewer means more calls but cheaper pixels
  // where every unit a call may use is sampled for every pixel (software renderers).
  int unitsPerCall = kTextureUnits;
  // A call samples more than one texture only while its triangles cover at most this much (in the
  // lists' units: pixels for the screen): every pixel of such a call pays for each of its textures,
  // so a large picture is drawn by a call of its own texture alone.
  float sharedAreaLimit = std::numeric_limits<float>::infinity();

  struct Vertex {
    glm::vec3 position;
    glm::vec2 uv;
    std::uint32_t color;
    float unit;  // which of the call's textures it samples
  };
  struct Call {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    int textureCount = 0;
    float area = 0.0f;                                     // of its triangles
    std::array<const Texture*, kTextureUnits> textures{};  // nullptr = plain white
    bool clipped = false;
    glm::vec4 clip{0.0f};
  };

  void Reserve(std::size_t vertexCount, std::size_t indexCount, std::size_t callCount);
  void Clear();
  // Appends a canvas's list after what is already in the pass.
  void Add(const UIDrawList& list);
  bool empty() const { return indices.empty(); }

  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<Call> calls;

 private:
  // The unit of `texture` in the current call, or -1 when a new call must start.
  int UnitFor(const Texture* texture, bool clipped, const glm::vec4& clip, float area);
};

}  // namespace lurk
