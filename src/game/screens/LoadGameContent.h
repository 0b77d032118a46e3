// Prepares a stage behind the loading screen: shows the panel and a tip, climbs the bar to 10 %,
// puts the game into Init so the stage controller builds the current stage, keeps the bar moving
// while it works, and answers true once the game has left Init with the bar full, or rolls the
// bar back and answers false when the game fell back to Idle or 15 seconds passed. Downloads
// reported while it lives move the bar between 10 % and 70 %. One lives on the main scene.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/routine/Routine.h"
#include "game/core/WorldState.h"

namespace lurk {

class StageData;

class LoadGameContent : public Component {
 public:
  using DoneCallback = std::function<void(bool)>;
  static constexpr float kTimeOut = 15.0f;

  std::vector<std::string> tips = {"[TIP] Sneaky Sneaky!!!", "[TIP] Be careful, you're mine!!!",
                                   "[TIP] Impostor is coming!!!"};
  float elapsedTime = 0.0f;

  // What this class keeps for the current world (see WorldState.h).
  struct State {
    LoadGameContent* instance = nullptr;
  };
  static constexpr WorldField<State, &State::instance> instance{};

  std::string randomTip();

  static void PrepairDataToPlay(std::shared_ptr<StageData> stage, DoneCallback actionOnDone);
  // The stage argument is not read: the stage built is the current one when the game enters Init.
  Routine DoPrepairDataToPlay(std::shared_ptr<StageData> stage, DoneCallback actionOnDone);

  // A download's progress; 0 and 1 are ignored.
  static void OnDownloadProcess(float process);

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace lurk
