/*
 * Keeps the stage's clock and its kill and task counts, and ends the stage when a count reaches
 * its total. Ready loads the totals, LateUpdate runs the clock during Play, and bus events raise
 * the counts. The handlers ask GameStateManager for WaitComplete or WaitGameOver, and that change
 * returns through the state listener, where the attempt is scored. Endings started elsewhere are
 * therefore scored the same way.
 */
#include "game/screens/UIInfo.h"

#include <cstdio>

#include "engine/app/World.h"
#include "engine/ui/Text.h"
#include "game/analytics/GameStatisticsManager.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameStateManager.h"
#include "game/core/MessageGSReady.h"
#include "game/gameplay/EnemiesManager.h"
#include "game/gameplay/EnemyController.h"
#include "game/screens/AttemptScore.h"

namespace lurk {

// With 5 kills the allowance is 50 s: a last kill at 60 s gives x = 10 and 3 stars, at 62 s x = 12
// and 2 stars, at 71 s x = 21 and 1 star. A fast run makes x negative, which still gives 3.
int UIInfo::StarsFor(float elapsedAtLastKill, std::int32_t kills) {
  const float x = elapsedAtLastKill - SecondsPerKill * static_cast<float>(kills);
  if (x <= 10.0f) return 3;
  if (x <= 20.0f) return 2;
  return 1;
}

void UIInfo::Awake() {
  // This subscription lasts from Awake to OnDestroy, while the bus listeners follow OnEnable and
  // OnDisable. A disabled panel still resets and scores but counts no kills or tasks.
  GameStateManager::OnStateChanged.Add(
      GameStateManager::StateChangedList::Callback(this, &UIInfo::GameStateManager_OnStateChanged));
}

void UIInfo::OnEnable() {
  RegisterListener(this, EventID::OnEnemyScheduleDone,
                   EventCallback(this, &UIInfo::OnEnemyScheduleDoneHandle));
  RegisterListener(this, EventID::OnEnemyDie, EventCallback(this, &UIInfo::OnEnemyDieHandle));
}

void UIInfo::OnDisable() {
  RemoveListener(this, EventID::OnEnemyScheduleDone, EventCallback(this, &UIInfo::OnEnemyScheduleDoneHandle));
  RemoveListener(this, EventID::OnEnemyDie, EventCallback(this, &UIInfo::OnEnemyDieHandle));
}

void UIInfo::OnDestroy() { GameStateManager::OnStateChanged.RemoveAllOf(this); }

void UIInfo::SetText(Text* text, const char* value) {
  if (text != nullptr) text->SetText(value);
}

void UIInfo::SetCount(Text* text, std::int32_t count, std::int32_t total) {
  // Two 32-bit numbers take at most 11 characters each, so with the slash and the terminator 24
  // bytes are enough.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%d/%d", count, total);
  SetText(text, buffer);
}

void UIInfo::GameStateManager_OnStateChanged(GameState current, GameState /*last*/, const Payload& data) {
  // Scoring reads the counts and the clock as the attempt left them, before a later Init or Ready
  // clears them.
  if (current == GameState::WaitComplete || current == GameState::WaitGameOver) {
    SetAttemptScore(current == GameState::WaitComplete, data);
    return;
  }
  if (current == GameState::Init) {
    // Init resets the clock and the kill text only; the counts and totals wait for Ready, which
    // knows the new stage.
    SetText(timeTxt, "00.00");
    SetText(enemiesTxt, "0");
    elapsed = 0.0f;
  } else if (current == GameState::Ready) {
    const MessageGSReady* ready = data.Get<MessageGSReady>();
    // A Ready without its message falls back to a default one instead of reading through null.
    const MessageGSReady totals = ready != nullptr ? *ready : MessageGSReady{};
    enemiesCount = 0;
    enemyTotal = totals.enemyTotal;
    missionCount = 0;
    missionTotal = totals.missionTotal;
    SetCount(enemiesTxt, 0, enemyTotal);
    SetCount(missionTxt, 0, missionTotal);
    char buffer[16];
    // The index counts from zero: stage index 0 is shown as "1".
    std::snprintf(buffer, sizeof buffer, "%d", totals.stageIndex + 1);
    SetText(stageTxt, buffer);
  }
}

void UIInfo::LateUpdate() {
  if (GameStateManager::CurrentState() != GameState::Play) return;
  // The read-out shows the time before this frame is added: the first frame of play reads "00.00".
  char buffer[32];
  // Pads to five characters with two decimals: 3.5 reads "03.50", and 123.456 widens to "123.46".
  std::snprintf(buffer, sizeof buffer, "%05.2f", static_cast<double>(elapsed));
  SetText(timeTxt, buffer);
  elapsed += world().time().deltaTime;
}

void UIInfo::OnEnemyDieHandle(const Payload& /*data*/) {
  enemiesCount += 1;
  SetCount(enemiesTxt, enemiesCount, enemyTotal);
  if (enemiesCount >= enemyTotal) {
    // A stage already lost stays lost: a blow that lands after a body was found wins nothing.
    const GameState state = GameStateManager::CurrentState();
    if (state == GameState::WaitGameOver || state == GameState::GameOver) return;
    // Stars and progress are stored before WaitComplete, so they are ready for whatever reacts to
    // the win.
    GameStatisticsManager::Stars(StarsFor(elapsed, enemiesCount));
    GameStatisticsManager::Process(1.0f);
    GameStateManager::WaitComplete();
  }
}

// The attempt is over: its score goes to the statistics, which keep the stage's best.
void UIInfo::SetAttemptScore(bool won, const Payload& cause) {
  AttemptFigures f;
  f.kills = enemiesCount;
  f.crew = enemyTotal;
  const EventID* id = cause.Get<EventID>();
  // The cause of a loss travels as an EventID in the state's payload. A found body counts 1; a
  // loss by finished tasks carries OnEnemyScheduleDone and counts 0, as does a win or a payload
  // without an id.
  f.bodiesFound = !won && id != nullptr && *id == EventID::OnEnemyScanDie ? 1 : 0;
  if (const EnemiesManager* crew = scene().FindObjectOfType<EnemiesManager>(true)) {
    for (const EnemyController* e : crew->enemies) f.bodiesHidden += e != nullptr && e->isHiddenDead ? 1 : 0;
  }
  f.seconds = elapsed;
  f.won = won;
  GameStatisticsManager::Score(AttemptScore::For(f));
}

void UIInfo::OnEnemyScheduleDoneHandle(const Payload& /*data*/) {
  missionCount += 1;
  SetCount(missionTxt, missionCount, missionTotal);
  // The event id goes along as the cause, which SetAttemptScore reads back from the payload.
  if (missionCount >= missionTotal) GameStateManager::WaitGameOver(EventID::OnEnemyScheduleDone);
}

}  // namespace lurk
