// The figures of the attempt in progress (coins earned, score, combo, progress, stars, play time)
// and, when an attempt ends, their fold into the per-stage and per-user statistics of the
// profile. Listens to the game-state broadcast; it saves nothing itself (the data manager does).
// The figures are class-level: one set per process, never reset here between attempts.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/object/Component.h"
#include "engine/time/DateTime.h"
#include "game/core/CallbackList.h"
#include "game/core/GameState.h"
#include "game/core/Payload.h"
#include "game/core/WorldState.h"

namespace lurk {

class StageData;
class StagesAsset;
class UserData;

class GameStatisticsManager : public Component {
 public:
  using IntEvent = CallbackList<void(int)>;
  using FloatEvent = CallbackList<void(float)>;

  // What this class keeps for the current world (see WorldState.h).
  struct State {
    GameStatisticsManager* instance = nullptr;
    int goldEarn = 0;
    int gemEarn = 0;
    float ProcessToStar = 0;
    IntEvent OnScoreChanged{};
    IntEvent OnComboChanged{};
    FloatEvent OnProcessChanged{};
    FloatEvent OnTotalProcessChanged{};
    IntEvent OnPerfectChanged{};
    IntEvent OnStarsChanged{};
    int score_ = -1;
    int combo_ = 0;
    float process_ = 0;
    float totalProcess_ = 0;
    DateTime timePlayInGameStart_{};
    std::int64_t timePlayInGameEnd_ = 0;
    int perfect_ = -1;
    int stars_ = 0;
    int scoreBestBefore_ = 0;
  };
  static constexpr WorldField<State, &State::instance> instance{};

  // Coins earned in this stage: zeroed when a stage is set up, + 5 per kill.
  static constexpr WorldField<State, &State::goldEarn> goldEarn{};
  static constexpr WorldField<State, &State::gemEarn> gemEarn{};
  static constexpr WorldField<State, &State::ProcessToStar> ProcessToStar{};

  static constexpr WorldField<State, &State::OnScoreChanged> OnScoreChanged{};
  static constexpr WorldField<State, &State::OnComboChanged> OnComboChanged{};  // never raised
  static constexpr WorldField<State, &State::OnProcessChanged> OnProcessChanged{};
  static constexpr WorldField<State, &State::OnTotalProcessChanged> OnTotalProcessChanged{};
  static constexpr WorldField<State, &State::OnPerfectChanged> OnPerfectChanged{};
  static constexpr WorldField<State, &State::OnStarsChanged> OnStarsChanged{};

  static int Score() { return score_; }
  static void Score(int value);
  static int Combo() { return combo_; }
  static void Combo(int value);
  static float Process() { return process_; }
  static void Process(float value);
  static float TotalProcess() { return totalProcess_; }
  // Raises its notification on every write, also when the value is unchanged.
  static void TotalProcess(float value);
  static DateTime TimePlayInGameStart() { return timePlayInGameStart_; }
  static void TimePlayInGameStart(DateTime value) { timePlayInGameStart_ = value; }
  static std::int64_t TimePlayInGameEnd() { return timePlayInGameEnd_; }
  static void TimePlayInGameEnd(std::int64_t value) { timePlayInGameEnd_ = value; }
  static int Perfect() { return perfect_; }
  static void Perfect(int value);
  static int Stars() { return stars_; }
  // The stage's best score as it stood before the attempt that ended last.
  static int ScoreBestBefore() { return scoreBestBefore_; }
  static void Stars(int value);

  // The stage catalogue, the current stage and the profile (null without the data manager).
  static std::shared_ptr<lurk::StagesAsset> stageDatas();
  static std::shared_ptr<StageData> currentStage();
  static lurk::UserData* userData();

  void Awake() override;
  void OnDestroy() override;

  void GameStateManager_OnStateChanged(GameState current, GameState last, const Payload& data);

 private:
  static void EndOfAttempt(StageData& stage);

  static constexpr WorldField<State, &State::score_> score_{};
  static constexpr WorldField<State, &State::combo_> combo_{};
  static constexpr WorldField<State, &State::process_> process_{};
  static constexpr WorldField<State, &State::totalProcess_> totalProcess_{};
  static constexpr WorldField<State, &State::timePlayInGameStart_> timePlayInGameStart_{};
  static constexpr WorldField<State, &State::timePlayInGameEnd_> timePlayInGameEnd_{};
  static constexpr WorldField<State, &State::perfect_> perfect_{};
  static constexpr WorldField<State, &State::stars_> stars_{};
  static constexpr WorldField<State, &State::scoreBestBefore_> scoreBestBefore_{};
};

}  // namespace lurk
