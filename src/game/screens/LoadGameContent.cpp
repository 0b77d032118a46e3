/*
 * Runs the stage preparation as a routine on the one live component, reached through a static
 * entry point. The routine fills the loading bar a step per frame while polling the game state,
 * and reports through the caller's callback. Download progress arrives separately and drives the
 * same bar.
 */
#include "game/screens/LoadGameContent.h"

#include "engine/app/World.h"
#include "engine/log/Log.h"
#include "game/audio/MusicManager.h"
#include "game/core/GameStateManager.h"
#include "game/data/FileExtend.h"
#include "game/data/StageData.h"
#include "game/screens/UILoadGame.h"
#include "game/ui/Localization.h"
#include "game/ui/UIToast.h"

namespace lurk {

void LoadGameContent::Awake() {
  instance = this;
  FileExtend::OnProcessChanged.Add(CallbackList<void(float)>::Callback(&LoadGameContent::OnDownloadProcess));
}

void LoadGameContent::OnDestroy() {
  FileExtend::OnProcessChanged.Remove(
      CallbackList<void(float)>::Callback(&LoadGameContent::OnDownloadProcess));
  // A newer component may have taken the slot in its Awake; that one must stay registered.
  if (instance == this) instance = nullptr;
}

void LoadGameContent::OnDownloadProcess(float process) {
  // Progress is mapped into the bar's 0.1 to 0.7 stretch, so a half-finished download stands for
  // 0.4.
  if (process > 0.0f && process < 1.0f) UILoadGame::Process(0.1f, 0.7f, process, "");
}

std::string LoadGameContent::randomTip() {
  // An empty list has no valid index, so the toast gets an empty tip.
  if (tips.empty()) return {};
  return tips[static_cast<std::size_t>(world().random().Range(0, static_cast<int>(tips.size())))];
}

void LoadGameContent::PrepairDataToPlay(std::shared_ptr<StageData> stage, DoneCallback actionOnDone) {
  if (instance == nullptr) {
    // Without the component nothing can build the stage: say so and let the caller fall back.
    Log::Error("[LoadGameContent] NULL: cannot prepare the stage");
    if (actionOnDone) actionOnDone(false);
    return;
  }
  instance->StartRoutine(instance->DoPrepairDataToPlay(std::move(stage), std::move(actionOnDone)));
}

Routine LoadGameContent::DoPrepairDataToPlay(std::shared_ptr<StageData> /*stage*/,
                                             DoneCallback actionOnDone) {
  UIToast::ShowLoading(randomTip(), 5.0f, UIToast::IconTip());
  UILoadGame::Init(true, nullptr);
  const std::string loading = Localization::Get("base_Loading") + Localization::Get("base_PleaseWait");
  // Entering Init waits until the bar reaches 10 %, one step per frame.
  while (UILoadGame::currentProcess < 0.1f) {
    UILoadGame::Process(0.0f, 1.0f, UILoadGame::kStep, loading);
    co_await NextFrame{};
  }
  // The first tip may have gone during the climb; a new one is drawn only if no toast is showing.
  if (UIToast::Status != UIAnimStatus::IsShow) UIToast::ShowLoading(randomTip(), 5.0f, UIToast::IconTip());
  MusicManager::Stop(nullptr, false, 0.25f);
  // Stages have their own track; it starts when play does.
  if (MusicManager::instance != nullptr)
    MusicManager::instance->StartRoutine(MusicManager::Load(nullptr, "stage", "", false, false));
  // The count restarts for each preparation, because the field outlives the routine.
  elapsedTime = 0.0f;
  GameStateManager::Init();
  while (true) {
    const GameState state = GameStateManager::CurrentState();
    // Both conditions are needed: a full bar waits for the state to leave Init, and a state that
    // has moved on waits for the bar to fill.
    if (state != GameState::Init && UILoadGame::currentProcess >= 1.0f) {
      UIToast::Hide(false);
      if (actionOnDone) actionOnDone(true);
      co_return;
    }
    // Time adds up from frame deltas, so the 15 second limit is tested once per frame. Idle skips
    // the wait and rolls back at once.
    if (state != GameState::Idle && elapsedTime < kTimeOut) {
      UILoadGame::Process(0.0f, 1.0f, UILoadGame::kStep, "");
      elapsedTime += world().time().deltaTime;
      co_await NextFrame{};
      continue;
    }
    Log::Warningf("[LoadGameContent] Stage not ready ({}, {:.1f} s): rolling back", GameStateName(state),
                  elapsedTime);
    // The caller hears false only when the rollback calls this, after the toast is told to hide.
    UILoadGame::Callback onRolledBack = [actionOnDone] {
      UIToast::Hide(false);
      if (actionOnDone) actionOnDone(false);
    };
    Routine rollBack = UILoadGame::DoRollBack(std::move(onRolledBack), true, "");
    co_await rollBack;
    co_return;
  }
}

}  // namespace lurk
