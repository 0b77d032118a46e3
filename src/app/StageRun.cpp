/*
 * Puts one object into the world's scene that carries a stage run: a reporter, a pilot pointed at
 * it and, when the mode parses, a player for the controls. The shorter overload fills in the
 * options and hands them to the longer one, which does all the wiring. The reporter handed back is
 * a component of that object.
 */
#include "app/StageRun.h"

#include "engine/app/World.h"
#include "engine/object/Scene.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/autoplay/SessionPilot.h"
#include "game/autoplay/StageReporter.h"
#include "game/gameplay/EnemiesManager.h"
#include "game/gameplay/PlayerController.h"
#include "game/screens/UIInfo.h"

namespace lurk {

StageReporter* AttachStageRun(World& world, const StageRunOptions& options) {
  Scene& scene = world.scene();
  GameObject* go = scene.CreateGameObject("StageRun");
  auto* reporter = go->AddComponent<StageReporter>();
  reporter->info = scene.FindObjectOfType<UIInfo>(true);
  reporter->print = options.print;
  const bool bot = !options.autoplay.empty();
  // An explicit count wins: stages 3 gives 3 even with a stage id. Without a count, an id gives 1
  // and no id gives 0.
  reporter->stagesWanted = options.stages > 0 ? options.stages : (options.stageId.empty() ? 0 : 1);
  reporter->sessionLine = options.stages > 0 || (bot && options.stageId.empty());
  auto* pilot = go->AddComponent<SessionPilot>();
  pilot->stageId = options.stageId;
  pilot->playMenus = bot;
  pilot->reporter = reporter;
  AutoPlayMode mode;
  if (ParseAutoPlayMode(options.autoplay, mode)) {
    auto* player = go->AddComponent<AutoPlayer>();
    player->mode = mode;
    player->player = scene.FindObjectOfType<PlayerController>(true);
    player->enemies = scene.FindObjectOfType<EnemiesManager>(true);
  }
  return reporter;
}

StageReporter* AttachStageRun(World& world, const std::string& stageId, const std::string& autoplay,
                              void (*print)(const std::string& line)) {
  StageRunOptions options;
  options.stageId = stageId;
  options.autoplay = autoplay;
  options.print = print;
  return AttachStageRun(world, options);
}

}  // namespace lurk
