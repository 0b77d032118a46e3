#include "app/MainScene.h"

#include "engine/app/World.h"
#include "game/core/GameStateManager.h"
#include "game/gameplay/InputManager.h"

namespace lurk {

void BuildMainScene(World& world) {
  Scene& scene = world.scene();
  GameObject* flow = scene.CreateGameObject("GameStateManager");
  flow->AddComponent<GameStateManager>();
  scene.CreateGameObject("InputManager")->AddComponent<InputManager>();
}

}  // namespace lurk
