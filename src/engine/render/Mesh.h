// Triangles in memory: positions, normals, texture coordinates and vertex colours (multiplied
// into the material colour, so a compound model made of several coloured parts is one mesh and
// one draw call), and the bone each vertex follows when its renderer has a bone palette (so the
// parts of an articulated model move apart in the same draw call). The renderer uploads a mesh on
// first use and again when its version changes.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lurk {

struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec2 uv;
  std::uint32_t color;      // RGBA8, red in the low byte
  std::uint32_t bone = 0u;  // index into the renderer's bone palette
};

class Mesh {
 public:
  Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  std::string name;
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;

  std::uint64_t id() const { return id_; }
  std::uint32_t version() const { return version_; }
  void MarkChanged() { ++version_; }

  // Adds another mesh's triangles, moved by `transform` and tinted by `color`.
  void Append(const Mesh& other, const glm::mat4& transform, const glm::vec4& color = glm::vec4(1.0f));
  // The same, every added vertex following `bone`.
  void Append(const Mesh& other, const glm::mat4& transform, const glm::vec4& color, std::uint32_t bone);
  // Smallest and largest corner of the positions.
  void Bounds(glm::vec3& min, glm::vec3& max) const;

 private:
  std::uint64_t id_;
  std::uint32_t version_ = 1;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace lurk
