// More of the interface flow on the real main scene: the special offer every few wins, the update
// prompt, version bookkeeping of an updated build, a ready stage starting by itself, the free
// coins, stage buttons and the map popup's notices.
#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <optional>

#include "app/MainScene.h"
#include "engine/app/World.h"
#include "engine/log/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameStateManager.h"
#include "game/data/DataManager.h"
#include "game/screens/GameUIManager.h"
#include "game/screens/PopupReward.h"
#include "game/screens/UIMainScreen.h"
#include "game/screens/UIStageBtn.h"
#include "game/ui/Localization.h"
#include "game/ui/PopupMessage.h"
#include "game/ui/UIAnimation.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIToast.h"
#include "support/ScratchFolder.h"

namespace lurk {
namespace {

// Steps the main scene in frames of a sixtieth of a second and follows the flow through the game
// state, the popups and the user data. The constructor clears the settings, resets the user data
// unless told to keep it, and only then builds the scene, so start-up runs on prepared data. Most
// tests wait for Idle, set a state or invoke a button, let Seconds or Until run the frames, and
// read the outcome back. Managers and popups are reached through statics, so settings such as the
// data folder or the offline switch are put back by the test that changes them.
struct FlowScene {
  explicit FlowScene(bool keepSave = false) {
    Settings::Main().DeleteAll();
    if (!keepSave) DataManager::Reset();
    world = std::make_unique<World>();
    BuildMainScene(*world);
  }
  ~FlowScene() { world.reset(); }
  void Seconds(float s) {
    // The small slack absorbs rounding in the summed frame times: half a second should be 30
    // steps, and a sum landing just under 0.5 would otherwise add a 31st.
    for (float t = 0; t < s - 1e-4f; t += 1.0f / 60.0f) world->Step();
  }
  void Until(GameState state, float limit = 5.0f) {
    // The state is tested before each step, so no frame runs if it is already reached. Running
    // into the limit is silent; a test that depends on the state has to check it afterwards.
    for (float t = 0; GameStateManager::CurrentState() != state && t < limit; t += 1.0f / 60.0f)
      world->Step();
  }
  GameUIManager& flow() { return *GameUIManager::instance; }
  std::unique_ptr<World> world;
};

TEST(GameFlowMore, TheFifthWinShowsTheSpecialOfferAndCompletesAfterItCloses) {
  FlowScene s;
  // Without the stage controller no stage is ever built: the flow alone is under test.
  s.world->scene().Destroy(s.world->scene().Find("GameCoreManager"));
  std::optional<GameUIManager::SpecialOffer> shown;
  // The hook takes the place of the popup and keeps a copy of the offer, so that the test decides
  // when the offer closes by calling its onHide.
  s.flow().showSpecialOffer = [&](const GameUIManager::SpecialOffer& offer) { shown = offer; };
  s.Until(GameState::Idle);
  ASSERT_EQ(DataManager::GameConfig()->rewardCount, 5);
  // A locked skin has to be left, since the offer is made from one.
  ASSERT_FALSE(DataManager::SkinsAsset->GetNotUnlockedList(9000).empty());
  // Four wins stay below the reward count of 5. Each round runs 1.1 s, just past the one-second
  // delay, and goes back to Init so that the next WaitComplete is a real change of state.
  for (int win = 1; win <= 4; ++win) {
    GameStateManager::SetCurrentState(GameState::WaitComplete);
    s.Seconds(1.1f);
    EXPECT_EQ(GameStateManager::CurrentState(), GameState::Complete) << "win " << win;
    GameStateManager::SetCurrentState(GameState::Init);
  }
  EXPECT_FALSE(shown);
  EXPECT_EQ(DataManager::UserData()->rewardStep, 4);
  GameStateManager::SetCurrentState(GameState::WaitComplete);
  // No frame has run since the state was set, so the offer is made during the state change itself.
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->title, "Special offer");
  EXPECT_EQ(shown->description, "Get it right now!");
  EXPECT_FALSE(shown->cover.empty());
  // The count starts over when the offer is shown, not when it is closed.
  EXPECT_EQ(DataManager::UserData()->rewardStep, 0);
  // The result waits for the offer to close, then one more second.
  s.Seconds(3.0f);
  EXPECT_EQ(GameStateManager::CurrentState(), GameState::WaitComplete);
  // Stands in for the player closing the offer. The checks at 0.9 s and 1.1 s after it bracket the
  // one-second wait.
  shown->onHide();
  s.Seconds(0.9f);
  EXPECT_EQ(GameStateManager::CurrentState(), GameState::WaitComplete);
  s.Seconds(0.2f);
  EXPECT_EQ(GameStateManager::CurrentState(), GameState::Complete);
}

// The special offer's gift is the offered skin, drawn in its colour and untinted; the free coins
// afterwards get their gold coin back.
TEST(GameFlowMore, TheSpecialOfferShowsTheOfferedSkinAndTheCoinOfferItsCoin) {
  FlowScene s;
  s.world->scene().Destroy(s.world->scene().Find("GameCoreManager"));
  s.Until(GameState::Idle);
  Image* cover = PopupReward::instance->giftCover;
  // Taken before the offer appears, because showing a skin sets the cover's colour to white.
  const glm::vec4 gold = cover->color;
  // Four wins already counted make the next one the fifth, without playing them.
  DataManager::UserData()->rewardStep = 4;
  GameStateManager::SetCurrentState(GameState::WaitComplete);
  s.Seconds(0.5f);
  ASSERT_EQ(PopupReward::instance->anim->Status(), UIAnimStatus::IsShow);
  ASSERT_NE(cover->sprite, nullptr);
  EXPECT_NE(cover->sprite, PopupReward::instance->giftSpriteDefault);
  EXPECT_EQ(cover->color, glm::vec4(1.0f));
  // The figure's head is in one of the locked skins' colours (shaded: the channels keep their
  // proportions).
  const Texture& picture = *cover->sprite->texture;
  // Dividing by the largest channel removes brightness: (0.4, 0.2, 0.1) and its half (0.2, 0.1,
  // 0.05) both become (1, 0.5, 0.25). The floor of 1e-3 keeps a black pixel from dividing by zero.
  const auto ratio = [](glm::vec3 c) { return c / std::max({c.r, c.g, c.b, 1e-3f}); };
  bool known = false;
  std::uint32_t body = 0;
  // Samples a grid of 7 by 7 points, three pixels apart, around 45 % of the width and 30 % of the
  // height, and stops at the first match. One point alone could fall on a clear or differently
  // coloured pixel.
  for (int dy = -3; dy <= 3 && !known; ++dy) {
    for (int dx = -3; dx <= 3 && !known; ++dx) {
      body = picture.GetPixel(picture.width() * 9 / 20 + dx * 3, picture.height() * 3 / 10 + dy * 3);
      if ((body & 0xFF) == 0) continue;  // clear around the figure
      // The packed pixel holds red in its top byte, then green and blue, with alpha in the lowest
      // byte.
      const glm::vec3 px(static_cast<float>(body >> 24), static_cast<float>((body >> 16) & 0xFF),
                         static_cast<float>((body >> 8) & 0xFF));
      // Which locked skin was offered is not known here, so a match with one of them is enough.
      for (const auto& skin : DataManager::SkinsAsset->GetNotUnlockedList(9000)) {
        // Both colours are reduced to proportions first, so byte values up to 255 compare with the
        // skin's colour whatever its scale. The largest channel difference must stay under 0.08.
        const glm::vec3 d = glm::abs(ratio(px) - ratio(glm::vec3(skin->bodyMat)));
        known = known || std::max({d.r, d.g, d.b}) < 0.08f;
      }
    }
  }
  EXPECT_TRUE(known) << std::hex << body;
  // Closing the popup lets the pending result go on, and the flow can reach Complete.
  PopupReward::Hide();
  s.Until(GameState::Complete);
  GameStateManager::SetCurrentState(GameState::Idle);
  s.Seconds(0.5f);
  GameUIManager::MainScreen()->adsBtn->onClick.Invoke();
  s.Seconds(0.5f);
  EXPECT_EQ(cover->sprite, PopupReward::instance->coinSpriteDefault);
  EXPECT_EQ(cover->color, gold);
}

TEST(GameFlowMore, AnOlderBuildThanSuggestedAsksForAnUpdateAndUpdateStaysOnTheSplash) {
  // Each answer gets its own scene, because the prompt belongs to start-up.
  for (const bool later : {false, true}) {
    FlowScene s;
    // Set before the first frame, so that start-up already sees this build number.
    UIManager::instance->bundleVersion = 1900000000;  // below the suggested 1909090100
    s.Until(GameState::LoadMain);
    s.Seconds(0.5f);
    UIAnimation* popup = PopupMessage::instance->animation();
    ASSERT_EQ(popup->Status(), UIAnimStatus::IsShow);
    EXPECT_EQ(PopupMessage::instance->title->text(), "New version avaiable!");
    Button* button = later ? PopupMessage::instance->cancelButton : PopupMessage::instance->confirmButton;
    EXPECT_EQ((later ? PopupMessage::instance->cancelLabel : PopupMessage::instance->confirmLabel)->text(),
              later ? "Later" : "Update");
    button->onClick.Invoke();
    s.Seconds(1.0f);
    // Later lets start-up go on to Idle and takes the splash away; Update leaves the state at
    // LoadMain with the splash still up.
    EXPECT_EQ(GameStateManager::CurrentState(), later ? GameState::Idle : GameState::LoadMain);
    EXPECT_EQ(s.flow().splashScreen->gameObject()->activeSelf(), !later);
  }
}

TEST(GameFlowMore, OnlyAnotherBuildCountsAsAnUpdatedUser) {
  test::ScratchFolder folder;
  // Kept so that the last line can point the data folder back for the tests that follow.
  const std::string previous = DataFolder::Path();
  ASSERT_TRUE(DataFolder::Init(folder.Path()));
  {
    // The inner block destroys this scene before the rounds below build theirs. Its save holds the
    // first build number, 1912230100.
    FlowScene first;
    first.Until(GameState::Idle);
    DataManager::Save(false);
  }
  struct Case {
    std::int32_t build;
    bool update;
  };
  // Each round saves its build, so the next one is compared with that and not with the first:
  // 1912230100 repeats the installed build, 1912240100 is newer than it, and 1912250100 is newer
  // than 1912240100.
  for (const Case c : {Case{1912230100, false}, Case{1912240100, true}, Case{1912250100, true}}) {
    // Declared before the scene, so that it also catches the lines logged while the scene is built
    // and started.
    LogCapture log;
    FlowScene s(true);
    UIManager::instance->bundleVersion = c.build;
    s.Until(GameState::Idle);
    EXPECT_EQ(log.Contains("[Analytics] user_update"), c.update) << c.build;
    EXPECT_FALSE(log.Contains("[Analytics] user_new")) << c.build;
    EXPECT_EQ(DataManager::UserData()->versionInstall, 1912230100) << "the first build is kept";
    EXPECT_EQ(DataManager::UserData()->versionCurrent, c.build);
    DataManager::Save(false);
  }
  DataFolder::SetPathForTests(previous);
}

TEST(GameFlowMore, AReadyStageFillsTheBarShowsTheInGameScreenAndPlaysHalfASecondLater) {
  FlowScene s;
  GameObject* inGame = s.world->scene().CreateGameObject("InGame");
  inGame->AddComponent<RectTransform>();
  auto* panel = inGame->AddComponent<UIAnimation>();
  panel->navigation = UIAnimation::NavigationType::Screen;
  // The hand-made panel has to be in place before Ready, as the flow shows whatever this field
  // points to.
  s.flow().inGameScreen = panel;
  s.Until(GameState::Idle);
  s.Seconds(0.5f);
  GameStateManager::SetCurrentState(GameState::Ready);
  s.Seconds(1.8f);  // a hundred frames of bar from 0, then the panel
  EXPECT_EQ(GameStateManager::CurrentState(), GameState::Ready);
  EXPECT_NE(panel->Status(), UIAnimStatus::IsHide);
  // A hundred frames take about 1.67 s and the half second brings that to about 2.2 s, so the game
  // is still in Ready at 1.8 s and in Play at 2.8 s.
  s.Seconds(1.0f);
  EXPECT_EQ(GameStateManager::CurrentState(), GameState::Play);
  EXPECT_EQ(GameUIManager::MainScreen()->Status(), UIAnimStatus::IsHide);
}

TEST(GameFlowMore, TheGiftPaysOneHundredFiftyCoinsOnlyWhenTheVideoSucceeds) {
  for (const bool offline : {false, true}) {
    FlowScene s;
    Reachability::SetOffline(offline);
    s.Until(GameState::Idle);
    const int before = DataManager::UserData()->totalCoin();
    GameUIManager::MainScreen()->adsBtn->onClick.Invoke();
    // The offer comes up in the reward popup; its claim button asks for the video.
    s.Seconds(0.5f);
    ASSERT_NE(PopupReward::instance, nullptr);
    ASSERT_TRUE(PopupReward::instance->claimByAdsButton->Press());
    s.Seconds(0.1f);
    EXPECT_EQ(DataManager::UserData()->totalCoin(), before + (offline ? 0 : 150))
        << (offline ? "offline" : "online");
    // The switch is global and outlives the scene, so it is turned back before the next round or
    // test.
    Reachability::SetOffline(false);
  }
}

TEST(GameFlowMore, StageButtons) {
  FlowScene s;
  s.Until(GameState::Idle);
  GameObject* go = s.world->scene().CreateGameObject("StageButton");
  auto* button = go->AddComponent<UIStageBtn>();
  auto locked = std::make_shared<StageData>();
  locked->name = "Stage 9";
  locked->isUnlocked = false;
  locked->unlockType = UnlockType::Gold;
  button->FillData(locked);
  // Selecting a locked stage only raises the toast; the state must stay at Idle.
  button->Ins_OnSelected();
  EXPECT_EQ(GameStateManager::CurrentState(), GameState::Idle);
  s.Seconds(0.2f);
  EXPECT_EQ(UIToast::instance->message->text(), "Stage 9 is locked!");
  // Enough stars unlock a star-priced stage as it is shown.
  auto starred = std::make_shared<StageData>();
  starred->isUnlocked = false;
  starred->unlockType = UnlockType::Star;
  // A price of zero is met by a new user without a single star.
  starred->unlockPrice = 0;
  button->FillData(starred);
  // FillData changes the shared stage object itself, not just the look of the button.
  EXPECT_TRUE(starred->isUnlocked);
  const auto current = DataManager::StagesAsset->list.at(1);
  // Unlocked by hand, so that selecting it passes the lock and goes on to load.
  current->isUnlocked = true;
  button->FillData(current);
  button->Ins_OnSelected();
  EXPECT_EQ(DataManager::CurrentStage(), current);
  EXPECT_EQ(GameStateManager::CurrentState(), GameState::LoadGame);
}

TEST(GameFlowMore, TheMapOpensFromTheBusAndTellsWhenItShowsAndHides) {
  FlowScene s;
  s.Until(GameState::Idle);
  int shows = 0, hides = 0;
  struct Counter {
    int* n;
    void Hit(const Payload&) { ++*n; }
  } showCounter{&shows}, hideCounter{&hides};
  EventDispatcher::Instance().RegisterListener(EventID::OnMapShow,
                                               EventCallback(&showCounter, &Counter::Hit));
  EventDispatcher::Instance().RegisterListener(EventID::OnMapHide,
                                               EventCallback(&hideCounter, &Counter::Hit));
  EventDispatcher::Instance().PostEvent(EventID::OnUIMapClick);
  s.Seconds(0.5f);
  EXPECT_EQ(s.flow().popupMap->Status(), UIAnimStatus::IsShow);
  EXPECT_EQ(shows, 1);
  GameStateManager::SetCurrentState(GameState::Play);  // playing hides the map
  s.Seconds(0.5f);
  EXPECT_EQ(s.flow().popupMap->Status(), UIAnimStatus::IsHide);
  EXPECT_EQ(hides, 1);
  // The counters are locals while the dispatcher lives on, so a listener left registered would
  // point at dead stack memory.
  EventDispatcher::Instance().RemoveAllListenersOf(&showCounter);
  EventDispatcher::Instance().RemoveAllListenersOf(&hideCounter);
}

TEST(GameFlowMore, LoadingTextsComeFromTheTextTable) {
  // Both texts must be found straight after clearing, whatever an earlier test had loaded.
  Localization::Clear();
  EXPECT_EQ(Localization::Get("base_Loading") + Localization::Get("base_PleaseWait"),
            "Loading... Please wait!");
  // An unknown key comes back as its own text, so a missing entry shows up on screen instead of as
  // a blank.
  EXPECT_EQ(Localization::Get("no_such_key"), "no_such_key");
}

}  // namespace
}  // namespace lurk
