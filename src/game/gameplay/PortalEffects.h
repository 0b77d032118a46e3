// The two item effects, built in code: the vent portal (a dark swirl with a violet rim and sparks
// rising) and the body-cleaning portal (a bright cyan ring with a burst of motes).
#pragma once

namespace lurk {

class GameObject;
class Scene;
class Transform;

class PortalEffects {
 public:
  static GameObject* VentPortal(Scene& scene, Transform* holder);
  static GameObject* CleanPortal(Scene& scene, Transform* holder);
};

}  // namespace lurk
