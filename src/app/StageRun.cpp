#include "app/StageRun.h"

#include "engine/app/World.h"
#include "engine/object/Scene.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/autoplay/StageDriver.h"
#include "game/gameplay/EnemiesManager.h"
#include "game/gameplay/PlayerController.h"
#include "game/screens/UIInfo.h"

namespace lurk {

StageDriver* AttachStageRun(World& world, const std::string& stageId, const std::string& autoplay,
                            void (*print)(const std::string& line)) {
  Scene& scene = world.scene();
  GameObject* go = scene.CreateGameObject("StageDriver");
  auto* driver = go->AddComponent<StageDriver>();
  driver->stageId = stageId;
  driver->info = scene.FindObjectOfType<UIInfo>(true);
  driver->print = print;
  AutoPlayMode mode;
  if (ParseAutoPlayMode(autoplay, mode)) {
    auto* bot = go->AddComponent<AutoPlayer>();
    bot->mode = mode;
    bot->player = scene.FindObjectOfType<PlayerController>(true);
    bot->enemies = scene.FindObjectOfType<EnemiesManager>(true);
  }
  return driver;
}

}  // namespace lurk
