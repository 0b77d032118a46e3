#include "app/MainScene.h"

#include "engine/app/World.h"
#include "game/core/GameStateManager.h"
#include "game/data/DataManager.h"
#include "game/gameplay/InputManager.h"

namespace lurk {

void BuildMainScene(World& world) {
  Scene& scene = world.scene();
  GameObject* flow = scene.CreateGameObject("GameStateManager");
  flow->AddComponent<GameStateManager>();
  // The profile and catalogues: loaded when the scene starts, saved on background and quit.
  GameObject* data = scene.CreateGameObject("DataManager");
  data->AddComponent<DataManager>()->LoadPackagedCatalogues();
  scene.CreateGameObject("InputManager")->AddComponent<InputManager>();
}

}  // namespace lurk
