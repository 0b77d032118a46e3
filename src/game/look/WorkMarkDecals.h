// The work points of a stage as quiet floor decals: a thin ring (drawn as a band of triangles, so
// only its own pixels are shaded) with the task's icon, all of them in one mesh made at load (one
// draw call), lit like the floor so they sink into the dark with the lights off.
// Far from the impostor a decal is barely there; it comes up as the impostor walks near, so the
// task marks never outshout the characters.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/object/Component.h"
#include "engine/render/Mesh.h"

namespace lurk {

class Transform;

class WorkMarkDecals : public Component {
 public:
  static constexpr float kNear = 2.0f;   // fully shown within this many metres of the impostor
  static constexpr float kFar = 4.5f;    // quiet beyond
  static constexpr float kSize = 1.0f;   // the ring's diameter
  static constexpr float kIcon = 0.55f;  // the icon's width

  glm::vec4 nearColor{1.0f, 0.86f, 0.45f, 0.85f};
  glm::vec4 farColor{0.1f, 0.1f, 0.16f, 0.16f};  // a faint mark on the floor
  Transform* watcher = nullptr;                  // the impostor; found on the scene when unset

  // Adds the decals of every work point under the stage root made by the stage loader, as one
  // child object of the root, shown near the impostor in `markColor`; returns the meshes added
  // (0 or 1).
  static int Dress(GameObject& stageRoot, glm::vec4 markColor = {1.0f, 0.86f, 0.45f, 1.0f});

  int count() const { return static_cast<int>(centres_.size()); }
  // How strongly decal i shows right now, 0 (quiet) to 1.
  float Presence(int i) const { return presence_[static_cast<std::size_t>(i)]; }

  void Start() override;
  void LateUpdate() override;

 private:
  MeshPtr mesh_;
  std::vector<glm::vec3> centres_;
  std::vector<float> presence_;
  std::vector<int> firstVertex_;  // each decal's vertices: ring band, icon quad
  glm::vec3 lastWatcher_{1e9f};
};

}  // namespace lurk
