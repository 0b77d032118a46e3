// The stage lights of the main scene, built in code: the room's main light, the impostor's warm
// spot (riding above it) and one small cool lamp per crew slot, all dark until the lights go off.
#pragma once

namespace lurk {

class GameObject;
class LightManager;
class Scene;

class LightRigTemplate {
 public:
  static constexpr int kCrewSlots = 16;

  static LightManager* Build(Scene& scene, GameObject* player = nullptr, int crewSlots = kCrewSlots);
  static void Bind(LightManager& lights, GameObject* player);
};

}  // namespace lurk
