// The gameplay camera rig of the main scene, built in code: the rig that follows the impostor
// (seen from above and behind, about 58° down), the two prepared game-over flights, the shop
// camera and the minimap camera drawing into a texture for the map.
#pragma once

namespace lurk {

class CameraController;
class GameObject;
class Scene;

class CameraRigTemplate {
 public:
  static constexpr int kMinimapSize = 512;  // pixels of the map picture

  // The rig, following `player` when one is given (Bind can set it later).
  static CameraController* Build(Scene& scene, GameObject* player = nullptr);
  static void Bind(CameraController& rig, GameObject* player);
};

}  // namespace lurk
