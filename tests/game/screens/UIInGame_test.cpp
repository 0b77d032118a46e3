// The in-game screen: controls per state and the item buttons with their preconditions, videos,
// events and toasts.
#include <gtest/gtest.h>

#include <vector>

#include "ScreensWorld.h"
#include "game/core/MessageEnemyScanDie.h"
#include "game/screens/ScreenBuilders.h"
#include "game/screens/UIInGame.h"

namespace lurk {
namespace {

using testing::ScreensWorld;

// Shows the screen in its own world and records the item events it posts, in order, so tests can
// check both that an event came and that none did.
struct InGameTest : ::testing::Test {
  void SetUp() override {
    screen = MakeInGameScreen(w.canvas);
    w.Step();
    screen->Show();
    w.Step(30);
    for (EventID id : {EventID::OnUICleanClick, EventID::OnUIVentClick, EventID::OnUILightOffClick,
                       EventID::OnUIMapClick, EventID::OnUIAttackClick}) {
      EventDispatcher::Instance().RegisterListener(
          id, EventCallback(&posted, [this, id](const Payload&) { posted.push_back(id); }));
    }
  }
  void ToPlay() {
    GameStateManager::Init();
    GameStateManager::Ready();
    GameStateManager::Play();
    w.Step();
  }
  void Kill() { EventDispatcher::Instance().PostEvent(EventID::OnEnemyDie); }
  static bool On(const Component* c) { return ScreensWorld::Shown(c); }
  ScreensWorld w;
  UIInGame* screen = nullptr;
  std::vector<EventID> posted;
};

// No frame is stepped between a state change and its checks, so the controls have to switch within
// the state call itself.
TEST_F(InGameTest, ControlsFollowTheState) {
  GameStateManager::Init();
  EXPECT_TRUE(On(screen->playButton));
  EXPECT_TRUE(screen->touchPanel->activeSelf());
  for (Button* b : {screen->pauseButton, screen->cleanButton, screen->mapButton, screen->atkButton}) {
    EXPECT_FALSE(On(b)) << b->gameObject()->name;
  }
  EXPECT_EQ(screen->stageName->text(), DataManager::CurrentStage()->name);
  GameStateManager::Ready();
  GameStateManager::Play();
  EXPECT_FALSE(On(screen->playButton));
  EXPECT_FALSE(screen->touchPanel->activeSelf());
  for (Button* b : {screen->pauseButton, screen->cleanButton, screen->ventButton, screen->lightButton,
                    screen->mapButton}) {
    EXPECT_TRUE(On(b)) << b->gameObject()->name;
  }
  EXPECT_FALSE(On(screen->atkButton)) << "nothing here offers the screen's own attack";
  GameStateManager::Pause();
  EXPECT_TRUE(On(screen->resumeButton));
  EXPECT_TRUE(On(screen->backButton));
  EXPECT_FALSE(On(screen->cleanButton));
  EXPECT_TRUE(screen->touchPanel->activeSelf());
}

TEST_F(InGameTest, ThePlayButtonStaysOffAfterARestartOrAReborn) {
  // The two calls take the same argument, so one loop runs both. Each is followed by a plain Init,
  // which on its own would show the play button.
  for (auto via : {&GameStateManager::Restart, &GameStateManager::RebornContinue}) {
    ToPlay();
    via(nullptr);
    GameStateManager::Init();
    EXPECT_FALSE(On(screen->playButton));
  }
  // Loading the game clears the effect of the restart or reborn, and the next Init offers play
  // again.
  GameStateManager::LoadGame();
  GameStateManager::Init();
  EXPECT_TRUE(On(screen->playButton));
}

TEST_F(InGameTest, CleanBeforeAnyKillAsksForNoVideoEvenOffline) {
  ToPlay();
  // Offline, a request for a video would open the "Connection Error" popup, so its absence shows
  // that the missing kill is checked before the video.
  Reachability::SetOverride(NetworkReachability::NotReachable);
  ASSERT_TRUE(screen->cleanButton->Press());
  w.Step();
  EXPECT_EQ(UIToast::instance->message->text(), "Nobody died here!!!");
  EXPECT_FALSE(ScreensWorld::PopupShowing("Connection Error"));
  EXPECT_TRUE(AdsManager::currentPlacement.value().empty()) << "no video was asked for";
  EXPECT_TRUE(posted.empty());
}

TEST_F(InGameTest, ItemsPostTheirEventOnASuccessfulVideo) {
  ToPlay();
  // Cleaning needs a body: without this kill the clean button shows its "Nobody died here!!!"
  // toast and posts nothing.
  Kill();
  EXPECT_EQ(screen->enemiesDieCount, 1);
  struct Case {
    Button* button;
    EventID event;
    const char* item;
    const char* toast;
  };
  const Case cases[] = {
      {screen->cleanButton, EventID::OnUICleanClick, "CleanBtnClick", "Clean up dead bodies!!!"},
      {screen->ventButton, EventID::OnUIVentClick, "VentBtnClick", "Let's hunt!!!"},
      {screen->lightButton, EventID::OnUILightOffClick, "LightBtnClick", "Shhhhhhhhhhh!!!"},
      {screen->mapButton, EventID::OnUIMapClick, "MapBtnClick", nullptr}};
  for (const Case& c : cases) {
    // Cleared for each button, so the size of 1 means this press posted exactly one event and the
    // earlier ones do not count.
    posted.clear();
    ASSERT_TRUE(c.button->Press()) << c.item;
    w.Step(20);
    ASSERT_EQ(posted.size(), 1u) << c.item;
    EXPECT_EQ(posted[0], c.event);
    // The map button has no toast of its own to compare, hence the null in its row.
    if (c.toast != nullptr) {
      EXPECT_EQ(UIToast::instance->message->text(), c.toast);
      EXPECT_EQ(UIToast::toastType, ToastType::Loading);
    }
  }
  EXPECT_EQ(screen->enemiesDieCount, 1) << "cleaning does not bring anyone back";
}

TEST_F(InGameTest, OfflineItemsShowTheConnectionErrorAndPostNothing) {
  ToPlay();
  // Gets the clean button past its own precondition, so that it fails on the video like the other
  // three.
  Kill();
  Reachability::SetOverride(NetworkReachability::NotReachable);
  for (Button* b : {screen->cleanButton, screen->ventButton, screen->lightButton, screen->mapButton}) {
    ASSERT_TRUE(b->Press());
    w.Step(30);
    EXPECT_TRUE(ScreensWorld::PopupShowing("Connection Error")) << b->gameObject()->name;
    // Closed before the next press, or the popup of one button would satisfy the check for the
    // next.
    PopupMessage::instance->animation()->Hide();
    w.Step(30);
  }
  EXPECT_TRUE(posted.empty());
  // A successful light video hides this button until the next play; a failed one must leave it for
  // another try.
  EXPECT_TRUE(On(screen->lightButton));
}

TEST_F(InGameTest, TheLightButtonComesBackAtTheNextPlay) {
  ToPlay();
  ASSERT_TRUE(screen->lightButton->Press());
  // Hidden without a frame in between. Pause and Play within the same stage are enough to bring it
  // back; no new Init is needed.
  EXPECT_FALSE(On(screen->lightButton));
  GameStateManager::Pause();
  GameStateManager::Play();
  EXPECT_TRUE(On(screen->lightButton));
}

TEST_F(InGameTest, TheBackButtonAsksOnlyWhilePausedAndASightingHidesTheAttack) {
  ToPlay();
  // Calls the handler directly instead of pressing the button, so the handler's own check of the
  // state is what keeps the popup away during play.
  screen->backButtonOnClick();
  w.Step(30);
  EXPECT_FALSE(ScreensWorld::PopupShowing("BACK!?"));
  GameStateManager::Pause();
  // Switched on by hand, as the change to play does not show it, so that there is something for
  // the sighting to hide.
  screen->atkButton->gameObject()->SetActive(true);
  EventDispatcher::Instance().PostEvent(EventID::OnEnemyScanDie, MessageEnemyScanDie{});
  EXPECT_FALSE(On(screen->atkButton)) << "also while paused";
  ASSERT_TRUE(screen->backButton->Press());
  w.Step(30);
  ASSERT_TRUE(ScreensWorld::PopupShowing("BACK!?"));
  EXPECT_EQ(PopupMessage::instance->message->text(), "Do you really want back to main!?");
  // The answer that leaves the stage sits on the popup's cancel button, so it is this press that
  // leads to Idle.
  ASSERT_TRUE(PopupMessage::instance->cancelButton->Press());  // "Ok"
  w.Step(30);
  EXPECT_EQ(GameStateManager::CurrentState(), GameState::Idle);
}

}  // namespace
}  // namespace lurk
