// Draws a mesh with a material at its object's transform; optionally casts a soft blob shadow on
// the ground (characters, props).
#pragma once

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
  float blobShadowRadius = 0.5f;

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace lurk
