// What a player hits, played through the screen: every tap below is a finger pressed and lifted
// at the element's pixels through the touch layer, so whatever lies on top (a toast, a popup, a
// blocker) takes it. Taps that must land while a toast is up, a stage won by the kill button
// right after each item, the result screen's buttons, the back key one layer at a time, and the
// continue panel opened from the developer bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/MainScene.h"
#include "engine/app/World.h"
#include "engine/input/TouchInput.h"
#include "engine/log/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIPath.h"
#include "engine/ui/UISystem.h"
#include "game/analytics/GameStatisticsManager.h"
#include "game/core/EventID.h"
#include "game/core/GameStateManager.h"
#include "game/data/DataManager.h"
#include "game/data/StageData.h"
#include "game/diagnostics/DebugMode.h"
#include "game/gameplay/EnemiesManager.h"
#include "game/gameplay/EnemyController.h"
#include "game/gameplay/HUDCharacter.h"
#include "game/gameplay/InteractRadaEnemy.h"
#include "game/gameplay/PlayerController.h"
#include "game/gameplay/TeleportingInFiniteState.h"
#include "game/gameplay/TeleportingOutFiniteState.h"
#include "game/screens/GameUIManager.h"
#include "game/screens/UIGameOver.h"
#include "game/screens/UIMainScreen.h"
#include "game/screens/UIScore.h"
#include "game/ui/PopupMessage.h"
#include "game/ui/UIAnimation.h"
#include "game/ui/UISound.h"
#include "game/ui/UIToast.h"
#include "support/ScreenTap.h"

namespace lurk {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct PlayerScene {
  PlayerScene() {
    Settings::Main().DeleteAll();
    DataManager::Reset();
    Reachability::SetOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    world = std::make_unique<World>();
    BuildMainScene(*world);
  }
  ~PlayerScene() {
    UISound::SetPlayer(nullptr);
    DebugMode::SetIsDebugMode(false);
    world.reset();
    Reachability::ClearOverride();
  }
  void Seconds(float s) {
    for (float t = 0; t < s - 1e-4f; t += kFrame) world->Step();
  }
  template <typename Pred>
  bool Until(Pred pred, float limit) {
    for (float t = 0; !pred() && t < limit; t += kFrame) world->Step();
    return pred();
  }
  bool UntilState(GameState state, float limit = 10.0f) {
    return Until([state] { return GameStateManager::CurrentState() == state; }, limit);
  }
  GameObject* Find(const std::string& path) const { return UIPath::Find(world->scene(), path); }
  // Shown, placed and pressable: what a player would wait for before tapping.
  bool Pressable(const GameObject* go) const {
    if (go == nullptr || !go->activeInHierarchy()) return false;
    const Button* b = go->GetComponent<Button>();
    return (b == nullptr || b->IsInteractable()) && test::OnScreen(*world, *go).has_value();
  }
  bool UntilPressable(const std::string& path, float limit = 5.0f) {
    GameObject* go = Find(path);
    return Until([&] { return Pressable(go) && UISystem::Find(*world)->IsVisible(*go); }, limit);
  }
  test::TapResult Tap(const std::string& path) { return test::TapScreen(*world, path); }
  test::TapResult Tap(const GameObject* go) { return test::TapScreen(*world, go); }
  void Back() {
    TouchInput::Of(*world).PressKey(InputKey::Escape);
    world->Step();
    TouchInput::Of(*world).ReleaseKey(InputKey::Escape);
    world->Step();
  }

  EnemiesManager* Crew() const { return world->scene().FindObjectOfType<EnemiesManager>(true); }
  // The attack button a living crew member offers right now, if any.
  GameObject* OfferedKill() const {
    if (EnemiesManager* crew = Crew()) {
      for (EnemyController* e : crew->enemies) {
        if (e == nullptr || e->isDead) continue;
        HUDCharacter* hud = e->gameObject()->GetComponentInChildren<HUDCharacter>();
        if (hud != nullptr && hud->btnAttack != nullptr && Pressable(hud->btnAttack->gameObject()))
          return hud->btnAttack->gameObject();
      }
    }
    return nullptr;
  }
  int Dead() const {
    int n = 0;
    if (EnemiesManager* crew = Crew()) {
      for (EnemyController* e : crew->enemies) n += e != nullptr && e->isDead ? 1 : 0;
    }
    return n;
  }
  // From the main screen to play, by PLAY.
  void Play() {
    ASSERT_TRUE(UntilState(GameState::Idle));
    ASSERT_TRUE(UntilPressable("Canvas/MainScreen/PlayButton"));
    ASSERT_TRUE(Tap("Canvas/MainScreen/PlayButton").landed);
    ASSERT_TRUE(UntilState(GameState::Play, 20.0f));
    Seconds(0.3f);
  }
  // Whether a witness sees a body, or a member walks off, is not what these tests are about: the
  // crew look away and stand where they are.
  void BlindCrew() const {
    for (EnemyController* e : Crew()->enemies) {
      e->gameObject()->GetComponentInChildren<InteractRadaEnemy>()->ignoreScan = true;
      if (e->agent != nullptr) e->agent->speed = 0.0f;
    }
  }
  // VENT, then the kill button of the member the vent came out by, with `item` used just before it.
  void VentAndKill(const std::string& item = "") {
    PlayerController* player = world->scene().FindObjectOfType<PlayerController>();
    GameObject* kill = nullptr;
    // A vent may find no floor by its member and do nothing; a player taps it again.
    for (int attempt = 0; attempt < 6 && kill == nullptr; ++attempt) {
      ASSERT_TRUE(UntilPressable("Canvas/InGameScreen/VentButton"));
      const test::TapResult vent = Tap("Canvas/InGameScreen/VentButton");
      ASSERT_TRUE(vent.landed) << "VENT hit " << vent.hit;
      // The kill is offered once the trip (2 s: in, through, out) is over.
      Until([&] { return (kill = OfferedKill()) != nullptr; }, 3.0f);
    }
    ASSERT_NE(kill, nullptr) << "no kill offered after VENT";
    // Out of the vent first: the impostor cannot strike from inside the duct (a player taps again).
    ASSERT_TRUE(Until(
        [&] {
          const FiniteState* now = player->CurrentState();
          return dynamic_cast<const TeleportingInFiniteState*>(now) == nullptr &&
                 dynamic_cast<const TeleportingOutFiniteState*>(now) == nullptr;
        },
        3.0f));
    kill = OfferedKill();
    ASSERT_NE(kill, nullptr) << "the kill is still offered once out of the vent";
    // The item, then KILL at once, under the item's toast.
    if (!item.empty()) {
      const test::TapResult used = Tap("Canvas/InGameScreen/" + item);
      ASSERT_TRUE(used.landed) << item << " hit " << used.hit;
      ASSERT_NE(UIToast::Status, UIAnimStatus::IsHide) << item << " shows its toast";
      kill = OfferedKill();
      ASSERT_NE(kill, nullptr);
    }
    const int dead = Dead();
    const test::TapResult strike = Tap(kill);
    ASSERT_TRUE(strike.landed) << "KILL after " << (item.empty() ? "VENT" : item) << " hit " << strike.hit;
    ASSERT_TRUE(Until([&] { return Dead() > dead; }, 3.0f)) << "the kill did not land";
  }

  std::unique_ptr<World> world;
};

// The taps a player makes while a toast is up all land: PLAY under the start-up toast, KILL right
// after each item, the pause button under an item's toast; then the stage's win, its score
// counted up beside the best, and NEXT, whose stage the stage controller's load line names.
TEST(PlayerPath, TapsLandWhileToastsAreUpAndAStageIsWonByKillsAfterEachItem) {
  LogCapture log(LogLevel::Info);
  PlayerScene s;
  std::vector<std::string> sounds;
  ASSERT_TRUE(s.UntilState(GameState::Idle));
  UISound::SetPlayer([&sounds](const std::string& id) { sounds.push_back(id); });
  ASSERT_TRUE(s.UntilPressable("Canvas/MainScreen/PlayButton"));
  ASSERT_NE(UIToast::Status, UIAnimStatus::IsHide) << "the start-up toast is still up";
  const test::TapResult play = s.Tap("Canvas/MainScreen/PlayButton");
  ASSERT_TRUE(play.landed) << "PLAY hit " << play.hit;
  EXPECT_NE(GameStateManager::CurrentState(), GameState::Idle);
  ASSERT_TRUE(s.UntilState(GameState::Play, 20.0f));
  const std::shared_ptr<StageData> played = DataManager::CurrentStage();
  s.BlindCrew();
  s.Seconds(0.3f);

  // CLEAN with nobody dead: a notice, with its sound.
  ASSERT_TRUE(s.UntilPressable("Canvas/InGameScreen/CleanButton"));
  ASSERT_TRUE(s.Tap("Canvas/InGameScreen/CleanButton").landed);
  EXPECT_EQ(UIToast::instance->message->text(), "Nobody died here!!!");
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "sfx_toast_notification"), sounds.end());

  s.VentAndKill();
  // The pause button under an item's loading toast.
  ASSERT_TRUE(s.UntilPressable("Canvas/InGameScreen/VentButton"));
  ASSERT_TRUE(s.Tap("Canvas/InGameScreen/VentButton").landed);
  ASSERT_EQ(UIToast::toastType, ToastType::Loading);
  ASSERT_NE(UIToast::Status, UIAnimStatus::IsHide);
  const test::TapResult pause = s.Tap("Canvas/InGameScreen/PauseButton");
  ASSERT_TRUE(pause.landed) << "PAUSE hit " << pause.hit;
  EXPECT_EQ(GameStateManager::CurrentState(), GameState::Pause);
  // TAP TO RESUME lets the tap through to the panel behind it, which resumes.
  ASSERT_TRUE(s.UntilPressable("Canvas/InGameScreen/ResumeButton"));
  s.Tap("Canvas/InGameScreen/ResumeButton");
  ASSERT_TRUE(s.UntilState(GameState::Play, 1.0f));

  const std::size_t crew = s.Crew()->enemies.size();
  const char* items[] = {"CleanButton", "LightButton", ""};
  for (std::size_t i = 1; i < crew; ++i) s.VentAndKill(items[(i - 1) % 3]);
  ASSERT_TRUE(s.UntilState(GameState::WaitComplete, 1.0f));
  EXPECT_FALSE(s.Pressable(s.Find("Canvas/InGameScreen/CleanButton"))) << "no items while the stage ends";
  ASSERT_TRUE(s.UntilState(GameState::Complete, 5.0f));

  // The result: the score counts up to the attempt's figure beside the best, then NEXT.
  const int score = GameStatisticsManager::Score();
  EXPECT_GE(score, 150 * static_cast<int>(crew));
  ASSERT_TRUE(s.UntilPressable("Canvas/GameOverScreen/NextButton", 10.0f));
  UIScore* shown = UIScore::instance;
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(s.Until([&] { return shown->scoreText->text() == std::to_string(score); }, 2.0f))
      << "counted up to " << shown->scoreText->text();
  EXPECT_EQ(shown->bestText->text(), "NEW BEST!");
  EXPECT_EQ(played->score, score) << "kept as the stage's best";
  log.Clear();
  const test::TapResult next = s.Tap("Canvas/GameOverScreen/NextButton");
  ASSERT_TRUE(next.landed) << "NEXT hit " << next.hit;
  ASSERT_TRUE(s.UntilState(GameState::Init, 10.0f));
  EXPECT_TRUE(log.Contains("Game Core goto LoadGame: " + DataManager::CurrentStage()->name));
}

// Every button of the result screen takes its tap once it shows, after a win and after a loss.
TEST(PlayerPath, EveryResultScreenButtonLands) {
  struct Case {
    bool win;
    const char* button;
    GameState next;
  };
  const Case cases[] = {{true, "NextButton", GameState::Next},
                        {true, "BackButton", GameState::Idle},
                        {false, "RestartButton", GameState::Restart},
                        {false, "BackButton", GameState::Idle}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.win ? "win, " : "loss, ") + c.button);
    PlayerScene s;
    s.Play();
    std::vector<GameState> seen;
    GameStateManager::OnStateChanged.Add(
        {&seen, [&seen](GameState now, GameState, const Payload&) { seen.push_back(now); }});
    // How the stage ends is not the point here: the state is set as the last kill or a report would.
    if (c.win) {
      GameStateManager::WaitComplete();
    } else {
      GameStateManager::WaitGameOver(EventID::OnEnemyScanDie);
    }
    const std::string path = std::string("Canvas/GameOverScreen/") + c.button;
    ASSERT_TRUE(s.UntilPressable(path, 10.0f));
    const test::TapResult tap = s.Tap(path);
    EXPECT_TRUE(tap.landed) << "hit " << tap.hit;
    s.Seconds(1.5f);
    EXPECT_NE(std::find(seen.begin(), seen.end(), c.next), seen.end());
    GameStateManager::OnStateChanged.RemoveAllOf(&seen);
  }
}

// One press of the back key closes one layer: a message popup over a shop or over the reward
// popup goes, the panel under it stays until the next press.
TEST(PlayerPath, TheBackKeyClosesOneLayerAtATime) {
  struct Case {
    const char* open;
    const char* panel;
    const char* offlineTap;  // opens the connection error over the panel
  };
  const Case cases[] = {
      {"Canvas/MainScreen/SkinButton", "Canvas/PopupSkin", "Canvas/PopupSkin/Sheet/WatchVideo"},
      {"Canvas/MainScreen/GiftButton", "Canvas/PopupReward", "Canvas/PopupReward/Box/ClaimByAdsButton"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel);
    PlayerScene s;
    ASSERT_TRUE(s.UntilState(GameState::Idle));
    ASSERT_TRUE(s.UntilPressable(c.open));
    ASSERT_TRUE(s.Tap(c.open).landed);
    UIAnimation* panel = s.Find(c.panel)->GetComponent<UIAnimation>();
    ASSERT_TRUE(s.Until([&] { return panel->Status() == UIAnimStatus::IsShow; }, 3.0f));
    Reachability::SetOverride(NetworkReachability::NotReachable);
    ASSERT_TRUE(s.UntilPressable(c.offlineTap));
    ASSERT_TRUE(s.Tap(c.offlineTap).landed);
    UIAnimation* popup = PopupMessage::instance->animation();
    ASSERT_TRUE(s.Until([&] { return popup->Status() == UIAnimStatus::IsShow; }, 2.0f));
    ASSERT_EQ(PopupMessage::instance->title->text(), "Connection Error");

    s.Back();
    s.Seconds(1.0f);
    EXPECT_EQ(popup->Status(), UIAnimStatus::IsHide);
    EXPECT_EQ(panel->Status(), UIAnimStatus::IsShow) << "the panel under the popup stays";
    s.Back();
    s.Seconds(1.0f);
    EXPECT_EQ(panel->Status(), UIAnimStatus::IsHide);
    EXPECT_EQ(GameStateManager::CurrentState(), GameState::Idle);
  }
}

// BACK tapped while a shop is still coming in: the shop closes all the same (a phone without a
// back key would otherwise be stuck in it).
TEST(PlayerPath, BackTappedDuringAShopsOpeningClosesIt) {
  PlayerScene s;
  ASSERT_TRUE(s.UntilState(GameState::Idle));
  ASSERT_TRUE(s.UntilPressable("Canvas/MainScreen/SkinButton"));
  ASSERT_TRUE(s.Tap("Canvas/MainScreen/SkinButton").landed);
  UIAnimation* shop = s.Find("Canvas/PopupSkin")->GetComponent<UIAnimation>();
  GameObject* back = s.Find("Canvas/PopupSkin/Sheet/Back");
  // The sheet slides in; a finger lands on BACK once it has nearly stopped, still opening.
  std::optional<glm::vec2> last;
  ASSERT_TRUE(s.Until(
      [&] {
        const std::optional<glm::vec2> now = test::OnScreen(*s.world, *back);
        const bool settling = now && last && glm::distance(*now, *last) < 6.0f && s.Pressable(back);
        last = now;
        return settling;
      },
      1.0f));
  ASSERT_EQ(shop->Status(), UIAnimStatus::IsAnimationShow) << "still opening";
  const test::TapResult tap = s.Tap(back);
  ASSERT_TRUE(tap.landed) << "hit " << tap.hit;
  s.Seconds(1.5f);
  EXPECT_EQ(shop->Status(), UIAnimStatus::IsHide);
  EXPECT_EQ(GameStateManager::CurrentState(), GameState::Idle);
  EXPECT_EQ(GameUIManager::MainScreen()->Status(), UIAnimStatus::IsShow);
}

// In debug mode a loss offers the continue panel; CONTINUE replays the stage from its start with
// one crew (not the old one plus a new one) and no body left lying from the lost attempt.
TEST(PlayerPath, TheContinuePanelReplaysTheStageWithOneCrew) {
  PlayerScene s;
  s.Play();
  s.BlindCrew();
  DebugMode::SetIsDebugMode(true);
  EnemiesManager* crew = s.Crew();
  const std::size_t members = crew->enemies.size();
  const int missions = crew->missionCount();
  ASSERT_GT(members, 0u);
  s.VentAndKill();
  GameStateManager::WaitGameOver(EventID::OnEnemyScanDie);  // as a witness's report would
  ASSERT_TRUE(s.UntilState(GameState::GameOver, 3.0f));
  const std::string panel = "Canvas/GameOverScreen/ContinuePanel/Box/";
  UIAnimation* continuePanel = s.Find("Canvas/GameOverScreen/ContinuePanel")->GetComponent<UIAnimation>();
  ASSERT_TRUE(s.Until([&] { return continuePanel->Status() == UIAnimStatus::IsShow; }, 5.0f));
  std::string button;
  ASSERT_TRUE(s.Until(
      [&] {
        for (const char* b : {"RebornByFree", "RebornByAds", "RebornByCoin"}) {
          if (s.Pressable(s.Find(panel + b))) button = panel + b;
        }
        return !button.empty();
      },
      5.0f))
      << "no continue button offered";
  const test::TapResult tap = s.Tap(button);
  ASSERT_TRUE(tap.landed) << "hit " << tap.hit;
  ASSERT_TRUE(s.UntilState(GameState::Play, 20.0f));
  EXPECT_EQ(crew->enemies.size(), members);
  EXPECT_EQ(crew->missionCount(), missions);
  EXPECT_EQ(s.Dead(), 0) << "the replay starts with the whole crew alive";
  std::vector<EnemyController*> everyone;
  s.world->scene().FindObjectsOfType(everyone, false);
  int bodies = 0;
  for (const EnemyController* e : everyone) bodies += e->isDead ? 1 : 0;
  EXPECT_EQ(bodies, 0) << "no body left from the lost attempt";
  EXPECT_EQ(DataManager::CurrentStage()->totalReborn, 1);
}

}  // namespace
}  // namespace lurk
