/*
 * Flattens UI draw lists into shared vertex and index arrays plus a list of draw calls. Add copies
 * a list's vertices, then UnitFor decides for each command whether the latest call can take it or
 * a new one must open. Only the last call ever grows, which keeps its indices contiguous and the
 * order intact.
 */
#include "engine/render/UIBatch.h"

#include <algorithm>
#include <cmath>

namespace lurk {

void UIBatch::Reserve(std::size_t vertexCount, std::size_t indexCount, std::size_t callCount) {
  vertices.reserve(vertexCount);
  indices.reserve(indexCount);
  calls.reserve(callCount);
}

void UIBatch::Clear() {
  vertices.clear();
  indices.clear();
  calls.clear();
}

// May add the texture to the current call, so the caller must then append its triangles there.
// With a limit of 1000 and a call holding 900 of texture A, 200 more of A still joins, but 200 of
// B gets -1.
int UIBatch::UnitFor(const Texture* texture, bool clipped, const glm::vec4& clip, float area) {
  if (calls.empty()) return -1;
  Call& call = calls.back();
  if (call.clipped != clipped || (clipped && call.clip != clip)) return -1;
  const bool fitsShared = call.area + area <= sharedAreaLimit;
  for (int i = 0; i < call.textureCount; ++i) {
    if (call.textures[static_cast<std::size_t>(i)] == texture)
      return call.textureCount == 1 || fitsShared ? i : -1;
  }
  if (call.textureCount >= std::min(unitsPerCall, kTextureUnits) || !fitsShared) return -1;
  call.textures[static_cast<std::size_t>(call.textureCount)] = texture;
  return call.textureCount++;
}

void UIBatch::Add(const UIDrawList& list) {
  if (list.indices.empty()) return;
  const auto base = static_cast<std::uint32_t>(vertices.size());
  for (const UIVertex& v : list.vertices) vertices.push_back({v.position, v.uv, v.color, 0.0f});
  for (const UIDrawCommand& cmd : list.commands) {
    if (cmd.indexCount == 0) continue;
    float area = 0.0f;
    for (std::uint32_t i = cmd.firstIndex; i + 2 < cmd.firstIndex + cmd.indexCount; i += 3) {
      const glm::vec3& a = list.vertices[list.indices[i]].position;
      const glm::vec3& b = list.vertices[list.indices[i + 1]].position;
      const glm::vec3& c = list.vertices[list.indices[i + 2]].position;
      // Half the cross product in x and y; abs makes the winding irrelevant.
      area += 0.5f * std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
    }
    int unit = UnitFor(cmd.texture, cmd.clipped, cmd.clip, area);
    if (unit < 0) {
      Call call;
      call.firstIndex = static_cast<std::uint32_t>(indices.size());
      call.textures[0] = cmd.texture;
      call.textureCount = 1;
      call.clipped = cmd.clipped;
      call.clip = cmd.clip;
      calls.push_back(call);
      unit = 0;
    }
    const float u = static_cast<float>(unit);
    const std::uint32_t end = cmd.firstIndex + cmd.indexCount;
    for (std::uint32_t i = cmd.firstIndex; i < end; ++i) {
      // List indices start at 0, so they are shifted: after 10 earlier vertices, index 2 becomes
      // 12.
      const std::uint32_t v = base + list.indices[i];
      // The unit is stored per vertex, so commands that land on different units must not share
      // vertices.
      vertices[v].unit = u;
      indices.push_back(v);
    }
    calls.back().indexCount += cmd.indexCount;
    calls.back().area += area;
  }
}

}  // namespace lurk
