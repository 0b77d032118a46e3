/*
 * Builds meshes by merging others into them, and measures them. Both Append forms copy vertices
 * through one path, which shifts the indices and bumps the version so the renderer uploads again.
 * Ids come from one atomic counter, so each mesh of the process gets its own.
 */
#include "engine/render/Mesh.h"

#include <atomic>
#include <limits>

#include "engine/ui/UIDrawList.h"

namespace lurk {

namespace {
std::atomic<std::uint64_t> gNextMeshId{1};

glm::vec4 Unpack(std::uint32_t c) {
  return glm::vec4(static_cast<float>(c & 0xFF), static_cast<float>((c >> 8) & 0xFF),
                   static_cast<float>((c >> 16) & 0xFF), static_cast<float>((c >> 24) & 0xFF)) /
         255.0f;
}
}  // namespace

Mesh::Mesh() : id_(gNextMeshId.fetch_add(1)) {}

void Mesh::Append(const Mesh& other, const glm::mat4& transform, const glm::vec4& color) {
  // The shared path stamps bone 0 on the new vertices, so each one's own bone is put back
  // afterwards.
  const auto first = vertices.size();
  Append(other, transform, color, 0u);
  for (std::size_t i = 0; i < other.vertices.size(); ++i) vertices[first + i].bone = other.vertices[i].bone;
}

void Mesh::Append(const Mesh& other, const glm::mat4& transform, const glm::vec4& color, std::uint32_t bone) {
  const auto base = static_cast<std::uint32_t>(vertices.size());
  // The inverse transpose keeps normals perpendicular to their surface under uneven scaling.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
  // (No exact reserve here: merging hundreds of pieces into one mesh must grow geometrically.)
  for (const MeshVertex& v : other.vertices) {
    MeshVertex out = v;
    out.position = glm::vec3(transform * glm::vec4(v.position, 1.0f));
    out.normal = glm::normalize(normalMatrix * v.normal);
    out.color = PackColor(Unpack(v.color) * color);
    out.bone = bone;
    vertices.push_back(out);
  }
  // With 24 vertices already present, an added index 3 becomes 27.
  for (std::uint32_t i : other.indices) indices.push_back(base + i);
  MarkChanged();
}

void Mesh::Bounds(glm::vec3& min, glm::vec3& max) const {
  min = glm::vec3(std::numeric_limits<float>::max());
  max = glm::vec3(std::numeric_limits<float>::lowest());
  for (const MeshVertex& v : vertices) {
    min = glm::min(min, v.position);
    max = glm::max(max, v.position);
  }
  // With no vertices the inverted start values would remain.
  if (vertices.empty()) min = max = glm::vec3(0.0f);
}

}  // namespace lurk
