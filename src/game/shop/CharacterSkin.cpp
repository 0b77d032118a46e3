/*
 * Dresses the model in reaction to events: Awake subscribes to the data load, skin changes, game
 * states and the mesh-turn event, and OnDestroy removes them all. The load handler builds the name
 * maps that Apply searches; a skin applied before that hides every part and only logs warnings.
 * PartsByName and ShowPart are free functions because CharacterWeapon uses them too.
 */
#include "game/shop/CharacterSkin.h"

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameStateManager.h"
#include "game/data/DataManager.h"

namespace lurk {

std::unordered_map<std::string, GameObject*> PartsByName(const std::vector<GameObject*>& parts,
                                                         const char* kind) {
  std::unordered_map<std::string, GameObject*> out;
  for (GameObject* part : parts) {
    if (part == nullptr) continue;
    // emplace keeps the first entry, so a second part of the same name can't be found by id,
    // though Apply still hides it through the list.
    if (!out.emplace(part->name, part).second) Log::Errorf("Two {} parts are named '{}'", kind, part->name);
  }
  return out;
}

void ShowPart(const std::unordered_map<std::string, GameObject*>& parts, const std::string& id,
              const char* kind) {
  // An empty id counts as not found, so it also ends in the warning.
  const auto found = id.empty() ? parts.end() : parts.find(id);
  if (found == parts.end()) {
    Log::Warningf("Cannot found {} with id '{}'", kind, id);
    return;
  }
  found->second->SetActive(true);
}

void CharacterSkin::Awake() {
  DataManager::OnLoaded.Add(DataManager::LoadedEvent::Callback(this, &CharacterSkin::OnLoadedHandle));
  SkinsAsset::OnChanged.Add(
      SkinsAsset::DataChangedEvent::Callback(this, &CharacterSkin::OnSkinChangedHandle));
  GameStateManager::OnStateChanged.Add(
      GameStateManager::StateChangedList::Callback(this, &CharacterSkin::OnStateChangedHandle));
  RegisterListener(this, EventID::OnMeshTurn, EventCallback(this, &CharacterSkin::OnMeshTurnHandle),
                   DispatcherType::Normal);
}

void CharacterSkin::OnDestroy() {
  DataManager::OnLoaded.RemoveAllOf(this);
  SkinsAsset::OnChanged.RemoveAllOf(this);
  GameStateManager::OnStateChanged.RemoveAllOf(this);
  // Uses TryInstance and accepts null, so teardown also works without a dispatcher.
  if (EventDispatcher* bus = EventDispatcher::TryInstance()) bus->RemoveAllListenersOf(this);
}

void CharacterSkin::OnLoadedHandle(const std::shared_ptr<GameData>&) {
  outfitDic = PartsByName(outfits, "outfit");
  hatDic = PartsByName(hats, "hat");
}

void CharacterSkin::OnSkinChangedHandle(const SkinsAsset::Item& current, const SkinsAsset::ItemList&) {
  if (current) Apply(*current);
}

void CharacterSkin::Apply(const SkinData& skin) {
  // Hides the whole lists rather than the last part shown, so no earlier skin has to be
  // remembered. This must come before ShowPart, or it would hide the new parts again.
  for (GameObject* part : outfits)
    if (part != nullptr) part->SetActive(false);
  for (GameObject* part : hats)
    if (part != nullptr) part->SetActive(false);
  ShowPart(outfitDic, skin.outfitId, "outfit");
  ShowPart(hatDic, skin.hatId, "hat");
  const MaterialPtr& material = BodyMaterial(skin);
  for (MeshRenderer* renderer : skinMeshes)
    if (renderer != nullptr) renderer->material = material;
}

const MaterialPtr& CharacterSkin::BodyMaterial(const SkinData& skin) {
  // A new id gets an empty slot, and the reference lets the code below fill it in place. The key
  // is the skin's id, so two skins of equal colour still have separate materials.
  MaterialPtr& material = bodyMaterials_[skin.id];
  if (!material) {
    // Keeps whatever else the body's own material says (texture, lighting) and takes the colour.
    const MeshRenderer* first = skinMeshes.empty() ? nullptr : skinMeshes.front();
    // A copy, so tinting never touches the material the mesh is wearing. After the first skin that
    // is the previous skin's body material, but name, colour and transparency are all overwritten
    // below.
    material = first != nullptr && first->material ? std::make_shared<Material>(*first->material)
                                                   : std::make_shared<Material>();
    material->name = "Body_" + skin.id;
    material->color = skin.bodyMat;
    material->transparent = skin.bodyMat.a < 1.0f;
  }
  return material;
}

void CharacterSkin::OnStateChangedHandle(GameState current, GameState, const Payload&) {
  // These states only bring the model back, for instance after a mesh turn hid it; no state hides
  // it here.
  if (current == GameState::LoadMain || current == GameState::Idle || current == GameState::Init) {
    if (GameObject* model = mesh.Get()) model->SetActive(true);
  }
  if (GameObject* blob = shadow.Get())
    blob->SetActive(current != GameState::GameOver && current != GameState::InShop);
}

void CharacterSkin::OnMeshTurnHandle(const Payload& data) {
  const bool* on = data.Get<bool>();
  // A payload without a bool leaves the model as it is.
  if (on == nullptr) return;
  if (GameObject* model = mesh.Get()) model->SetActive(*on);
}

}  // namespace lurk
