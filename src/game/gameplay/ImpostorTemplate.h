// The impostor's template, built in code: a dynamic body on layer "Player" that walls stop (tag
// "Player"), the impostor's animator graph, a rounded capsule figure with a visor whose pose
// follows the animator, a named model part for every outfit, hat and weapon of the catalogues
// (all hidden; the appearance components show the ones in use; weapons sit in the right hand),
// a blob shadow and the victory decoration; the skin and weapon components dress it from the
// catalogues.
#pragma once

#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace lurk {

class GameObject;
class MeshRenderer;
class PlayerController;
class Scene;
class Transform;

// The model's parts, for the components that dress the impostor.
class ImpostorParts : public Component {
 public:
  Ref<GameObject> mesh;    // the visible model (hidden while in a vent)
  Ref<GameObject> shadow;  // the blob shadow
  std::vector<GameObject*> outfits;
  std::vector<GameObject*> hats;
  std::vector<GameObject*> weapons;
  std::vector<MeshRenderer*> skinMeshes;  // take the skin's body colour

  GameObject* Find(const std::vector<GameObject*>& parts, const std::string& name) const;
};

class ImpostorTemplate {
 public:
  static constexpr float kBodyRadius = 0.45f;
  static constexpr float kBodyHeight = 1.1f;
  static constexpr float kColliderRadius = 0.4f;

  static const std::vector<std::string>& OutfitIds();
  static const std::vector<std::string>& HatIds();
  static const std::vector<std::string>& WeaponIds();

  // The impostor under `parent` at the local origin, with its states loaded.
  static PlayerController* Build(Scene& scene, Transform* parent = nullptr);
};

}  // namespace lurk
