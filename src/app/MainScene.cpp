#include "app/MainScene.h"

#include "engine/app/World.h"
#include "game/core/GameStateManager.h"

namespace lurk {

void BuildMainScene(World& world) {
  Scene& scene = world.scene();
  GameObject* flow = scene.CreateGameObject("GameStateManager");
  flow->AddComponent<GameStateManager>();
}

}  // namespace lurk
