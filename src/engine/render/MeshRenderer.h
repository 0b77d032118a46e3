// Draws a mesh with a material at its object's transform; optionally casts a soft blob shadow on
// the ground (characters, props). With a bone palette (matrices in the object's own space, owned
// by whoever animates them) each vertex is moved by the matrix of its bone first: the parts of a
// character move apart in one draw call. A mesh merged from parts that fade on their own (a stage's
// walls, drawn in one call) names each vertex's part in the same index and reads the parts'
// opacities from `partAlpha`: the opaque parts draw with the other opaque meshes, the faded ones
// after every see-through mesh, each showing only its nearest surface (no stacked layers).
#pragma once

#include <glm/glm.hpp>

#include "engine/object/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace lurk {

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  MeshRenderer(MeshPtr m, MaterialPtr mat) : mesh(std::move(m)), material(std::move(mat)) {}

  MeshPtr mesh;
  MaterialPtr material;
  bool blobShadow = false;
  // Opaque and under everything else (the ground round a stage): drawn after the other opaque
  // meshes, so whatever lies on it has already hidden most of its pixels from shading.
  bool background = false;
  float blobShadowRadius = 0.5f;
  static constexpr int kMaxBones = 12;
  const glm::mat4* bones = nullptr;
  int boneCount = 0;
  static constexpr int kMaxParts = 256;
  const float* partAlpha = nullptr;  // opacity per part (vertex bone index), owned by whoever fades them
  int partCount = 0;

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace lurk
