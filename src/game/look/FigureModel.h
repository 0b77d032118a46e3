// The impostor's figure as objects: the model (its animator and rig) with the skin-coloured body,
// the face, and every outfit, hat and weapon of the catalogues as a named, hidden part, all moved
// by the rig. The impostor template builds it under the player; the screens build one to show the
// impostor as it is dressed.
#pragma once

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"

namespace lurk {

class Animator;
class FigureRig;
class GameObject;
class MeshRenderer;
class Scene;
class Transform;

struct FigureModel {
  GameObject* model = nullptr;
  Animator* animator = nullptr;
  FigureRig* rig = nullptr;
  GameObject* figure = nullptr;  // the body, the face and the groups of parts
  MeshRenderer* body = nullptr;  // takes the skin's colour
  std::vector<GameObject*> outfits, hats, weapons;

  static FigureModel Build(Scene& scene, Transform* parent, std::shared_ptr<const AnimatorController> graph);
  // Shows the named outfit, hat and weapon (an empty or unknown name shows none of that kind) and
  // paints the body.
  void Dress(const std::string& outfit, const std::string& hat, const std::string& weapon,
             glm::vec4 body) const;
};

}  // namespace lurk
