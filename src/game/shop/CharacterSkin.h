// Dresses the impostor's model in a skin: shows the outfit and hat named by the skin (every other
// outfit and hat part is hidden) and gives the body meshes the skin's colour. Follows every change
// of the skin catalogue, equips and shop previews alike. Also shows and hides the whole model for
// vent trips and the blob shadow by game state (no shadow on the result screen or in the shop).
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/Material.h"
#include "game/core/GameState.h"
#include "game/core/Payload.h"
#include "game/data/SkinsAsset.h"
#include "game/gameplay/PlayerController.h"

namespace lurk {

class GameData;
class GameObject;
class MeshRenderer;
class PlayerController;

class CharacterSkin : public Component {
 public:
  Ref<PlayerController> character;  // the impostor this model belongs to
  Ref<GameObject> mesh;             // the visible model
  Ref<GameObject> shadow;           // the blob shadow
  std::vector<GameObject*> outfits;
  std::vector<GameObject*> hats;
  std::vector<MeshRenderer*> skinMeshes;  // the body meshes that take the skin's colour

  // Built when the data has loaded; empty until then.
  std::unordered_map<std::string, GameObject*> outfitDic;
  std::unordered_map<std::string, GameObject*> hatDic;

  void Awake() override;
  void OnDestroy() override;

  void OnLoadedHandle(const std::shared_ptr<GameData>& gameData);
  void OnSkinChangedHandle(const SkinsAsset::Item& current, const SkinsAsset::ItemList& list);
  void OnStateChangedHandle(GameState current, GameState last, const Payload& data);
  void OnMeshTurnHandle(const Payload& data);

  void Apply(const SkinData& skin);

 private:
  const MaterialPtr& BodyMaterial(const SkinData& skin);
  // One shared body material per skin colour, made the first time the skin is worn.
  std::unordered_map<std::string, MaterialPtr> bodyMaterials_;
};

// Object name → part; a second part with a name already taken is a set-up error and is logged.
std::unordered_map<std::string, GameObject*> PartsByName(const std::vector<GameObject*>& parts,
                                                         const char* kind);
// Shows the part named `id` (hiding nothing); logs "Cannot found <kind> with id '<id>'" when none is.
void ShowPart(const std::unordered_map<std::string, GameObject*>& parts, const std::string& id,
              const char* kind);

}  // namespace lurk
