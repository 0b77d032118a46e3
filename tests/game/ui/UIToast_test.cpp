/*
 * Tests three kinds of message: the sliding toast, the popup with a confirm button, and the centre
 * toast. Each scene builds its widget tree by hand, assigns the fields and steps once so that the
 * components start; requests then go through static functions that find the live instance
 * themselves. Time passes only through Step and Run, so each check depends on how much simulated
 * time has gone by since the request.
 */
#include "game/ui/UIToast.h"

#include <gtest/gtest.h>

#include "UIWorld.h"
#include "engine/input/TouchInput.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "game/ui/PopupMessage.h"
#include "game/ui/ToastCenter.h"

namespace lurk {
namespace {

using testing::UIWorld;

// A text must be longer than the limit to be broken: 26 letters, ". " and nine digits make 37 and
// split, one digit fewer makes 36 and stays whole. The blank of the pattern is replaced by the
// newline. "Hey...! You" holds no "... " because the '!' stands between the dots and the blank, so
// "! " is the pattern used there.
TEST(UIToastTest, LongMessagesBreakAtTheFirstPatternFound) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      // Both "... " and "! " occur: only "... " breaks, at every occurrence.
      {"Wait... the crew is near! Hide... now! Go", "Wait...\nthe crew is near! Hide...\nnow! Go"},
      {"abcdefghijklmnopqrstuvwxyz. 123456789", "abcdefghijklmnopqrstuvwxyz.\n123456789"},  // 37
      {"abcdefghijklmnopqrstuvwxyz. 12345678", "abcdefghijklmnopqrstuvwxyz. 12345678"},     // exactly 36
      {"Oops... Don't do that! Touching...!", "Oops... Don't do that! Touching...!"},       // 35
      {"Hey...! You there...! Come back here now", "Hey...!\nYou there...!\nCome back here now"},
      {"No break patterns in this long message at all", "No break patterns in this long message at all"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(UIToast::SplitLines(c.in, 36), c.out) << c.in;
}

// UIWorld is the base, so the world and canvas exist before this constructor runs. The world owns
// the objects; the pointers are valid as long as the scene. All fields must be assigned before the
// closing Step, in which the toast starts.
struct ToastScene : UIWorld {
  ToastScene() {
    GameObject* go = world->scene().CreateGameObject("Toast", &root->transform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->Stretch();
    toast = go->AddComponent<UIToast>();
    toast->mainTransform = rt;
    GameObject* strip = world->scene().CreateGameObject("Strip", &go->transform());
    toast->contentTransform = strip->AddComponent<RectTransform>();
    toast->contentTransform->sizeDelta = {1000, 160};
    toast->contents = strip->AddComponent<CanvasGroup>();
    toast->horizontalLayoutGroup = strip->AddComponent<HorizontalLayoutGroup>();
    strip->AddComponent<Image>();
    GameObject* label = world->scene().CreateGameObject("Message", &strip->transform());
    label->AddComponent<RectTransform>()->sizeDelta = {800, 140};
    toast->message = label->AddComponent<Text>();
    GameObject* start = world->scene().CreateGameObject("StartPos", &go->transform());
    toast->contentStartPos = start->AddComponent<RectTransform>();
    // The strip comes in from 300 units above its resting place at y = 0, which the slide test
    // reads back.
    toast->contentStartPos->anchoredPosition = {0, 300};
    deActive = world->scene().CreateGameObject("Blocker", &go->transform());
    toast->deActive = deActive;
    Step();
  }
  UIToast* toast;
  GameObject* deActive;
};

TEST(UIToastTest, SlidesInStaysForItsTimeAndSlidesOut) {
  ToastScene s;
  EXPECT_FALSE(s.toast->contentTransform->gameObject()->activeSelf());
  UIToast::ShowNotice("Nobody died here!!!");
  // The status changes within the request itself, before any frame has run.
  EXPECT_EQ(UIToast::Status, UIAnimStatus::IsAnimationShow);
  s.Run(0.25f);
  EXPECT_EQ(UIToast::Status, UIAnimStatus::IsShow);
  EXPECT_EQ(s.toast->message->text(), "Nobody died here!!!");
  EXPECT_NEAR(s.toast->contentTransform->anchoredPosition.y, 0.0f, 1e-3f);
  // A notice leaves the blocker off; the loading toast is the one that switches it on.
  EXPECT_FALSE(s.deActive->activeSelf());
  // Together with the first 0.25 s this is 2.85 s after the request, still inside the 3 s stay;
  // the next 0.4 s covers the end of the stay and the slide out.
  s.Run(2.6f);
  EXPECT_EQ(UIToast::Status, UIAnimStatus::IsShow);
  s.Run(0.4f);
  EXPECT_EQ(UIToast::Status, UIAnimStatus::IsHide);
  EXPECT_FALSE(s.toast->contentTransform->gameObject()->activeSelf());
}

TEST(UIToastTest, RepeatedMessageRenewsItsTimeAndLogs) {
  ToastScene s;
  UIToast::ShowNotice("Not enough money!");
  s.Run(2.0f);
  // Captured from here on, so the line found below must come from the repeat.
  LogCapture log;
  UIToast::ShowNotice("Not enough money!");
  EXPECT_TRUE(log.Contains("Sample mes... return"));
  // The full 3 s are restored although 2 s have already run.
  EXPECT_FLOAT_EQ(UIToast::elapsedTime, 3.0f);
  // 4.8 s after the first request: without the renewal the toast would have gone at about 3 s.
  s.Run(2.8f);
  EXPECT_EQ(UIToast::Status, UIAnimStatus::IsShow) << "3 s from the repeat, not from the first show";
  s.Run(0.5f);
  EXPECT_EQ(UIToast::Status, UIAnimStatus::IsHide);
}

TEST(UIToastTest, NewMessageWhileUpCrossFadesWithoutLeavingShow) {
  ToastScene s;
  UIToast::ShowNotice("Let's hunt!!!");
  s.Run(0.3f);
  // The first toast has finished sliding in by now, so this request meets one that is standing
  // still.
  UIToast::ShowError("Shhhhhhhhhhh!!!");
  s.Step();
  EXPECT_EQ(UIToast::Status, UIAnimStatus::IsShow);
  s.Run(0.35f);
  EXPECT_EQ(s.toast->message->text(), "Shhhhhhhhhhh!!!");
  // The fade must end fully opaque; an alpha left part way would leave the new text dim.
  EXPECT_NEAR(s.toast->contents->alpha, 1.0f, 1e-3f);
  EXPECT_EQ(UIToast::toastType, ToastType::Error);
}

TEST(UIToastTest, LoadingToastHoldsItsBlockerUntilHiddenEvenWhenEmptyOrPaused) {
  ToastScene s;
  UIToast::ShowLoading("", 1.0f);
  s.Run(0.3f);
  EXPECT_TRUE(s.deActive->activeSelf());
  EXPECT_EQ(s.toast->contents->alpha, 0.0f) << "an empty message shows a transparent strip";
  s.world->time().timeScale = 0.0f;
  // Three times the 1 passed to ShowLoading, but with a time scale of 0 none of it counts.
  s.Run(3.0f);
  EXPECT_TRUE(s.deActive->activeSelf()) << "game time stands still while paused";
  s.world->time().timeScale = 1.0f;
  s.toast->Close();  // a loading toast ignores Close
  // About 0.3 s of game time has passed in total, so the blocker cannot be up or down because of a
  // timeout here.
  s.Step();
  EXPECT_TRUE(s.deActive->activeSelf());
  UIToast::Hide(true);
  s.Step();
  EXPECT_FALSE(s.deActive->activeSelf());
}

// A plain UIWorld has no UIToast, so both static calls find no instance. Each must write one line
// and return instead of using a null pointer.
TEST(UIToastTest, RequestsWithoutAToastAreLoggedAndDropped) {
  UIWorld u;
  LogCapture log;
  UIToast::ShowNotice("x");
  UIToast::ShowLoading("x", 1);
  EXPECT_EQ(log.Count("[UIToast]  instance NULL"), 2);
}

// Puts the popup on the same object as its UIAnimation, which the tests reach through animation().
// As in ToastScene, the texts and the button are assigned before the closing Step.
struct PopupScene : UIWorld {
  PopupScene() {
    UIAnimation* anim = Panel("PopupMessage", UIAnimation::NavigationType::Popup);
    popup = anim->gameObject()->AddComponent<PopupMessage>();
    auto label = [&](const std::string& name, GameObject* parent) {
      GameObject* go = world->scene().CreateGameObject(name, &parent->transform());
      go->AddComponent<RectTransform>();
      return go->AddComponent<Text>();
    };
    popup->title = label("Title", anim->gameObject());
    popup->message = label("Message", anim->gameObject());
    GameObject* ok = world->scene().CreateGameObject("Confirm", &anim->gameObject()->transform());
    ok->AddComponent<RectTransform>();
    ok->AddComponent<Image>();
    popup->confirmButton = ok->AddComponent<Button>();
    popup->confirmLabel = label("Label", ok);
    Step();
  }
  PopupMessage* popup;
};

TEST(PopupMessageTest, ShowsTextsHidesOnPressThenRunsTheAction) {
  PopupScene s;
  int quits = 0;
  ASSERT_TRUE(PopupMessage::Show(
      "QUIT!?", "Do you realy want to quit!?", "Cancel", nullptr, "Quit", [&] { ++quits; }, true));
  // Refused because the first request is still animating; the title checked below shows that the
  // refused texts were not taken over either.
  EXPECT_FALSE(PopupMessage::Show("other", "ignored while animating", "a", nullptr, "b", nullptr, false));
  s.Run(0.5f);
  EXPECT_EQ(s.popup->title->text(), "QUIT!?");
  // The third argument labels the confirm button, and the fourth is the action it runs. "Quit" and
  // its counter belong to the other choice, for which this scene has no button.
  EXPECT_EQ(s.popup->confirmLabel->text(), "Cancel");
  int confirms = 0;
  // Once the popup stands fully shown, a new request is accepted and replaces both texts and
  // actions.
  ASSERT_TRUE(PopupMessage::Show(
      "Hello", "Function is not availble now!", "Okie", [&] { ++confirms; }, "Cancel", nullptr, true));
  s.Run(0.3f);
  s.popup->confirmButton->Press();
  EXPECT_EQ(confirms, 0) << "the action waits for the popup to go";
  // Covers the hide animation, after which the action runs exactly once.
  s.Run(0.5f);
  EXPECT_EQ(confirms, 1);
  // The action of the replaced request must not run, nor that of the other choice.
  EXPECT_EQ(quits, 0);
  EXPECT_EQ(s.popup->animation()->Status(), UIAnimStatus::IsHide);
}

TEST(PopupMessageTest, BackKeyClosesAShownPopupOnlyWithTheFlag) {
  PopupScene s;
  PopupMessage::Show("BACK!?", "Do you really want back to main!?", "No", nullptr, "Ok", nullptr, false);
  s.Run(0.5f);
  TouchInput::Of(*s.world).PressKey(InputKey::Escape);
  s.Run(0.5f);
  EXPECT_EQ(s.popup->animation()->Status(), UIAnimStatus::IsShow);
  // The key is still down from the first press; it is released and a frame stepped so that the
  // second PressKey is a new press.
  TouchInput::Of(*s.world).ReleaseKey(InputKey::Escape);
  s.Step();
  // Without the flag the key left the popup up, so it is hidden directly, and given time to
  // finish, before it can be shown again.
  s.popup->animation()->Hide();
  s.Run(0.5f);
  PopupMessage::Show("BACK!?", "Do you really want back to main!?", "No", nullptr, "Ok", nullptr, true);
  s.Run(0.5f);
  TouchInput::Of(*s.world).PressKey(InputKey::Escape);
  s.Run(0.5f);
  EXPECT_EQ(s.popup->animation()->Status(), UIAnimStatus::IsHide);
  LogCapture log;
  s.world->scene().Destroy(s.popup->gameObject());
  // Lets the destruction take effect, after which the static Show finds no popup and returns
  // false.
  s.Step();
  EXPECT_FALSE(PopupMessage::Show("a", "b", "c", nullptr, "d", nullptr, false));
  EXPECT_TRUE(log.Contains("[PopupMessage] instance NULL"));
}

TEST(ToastCenterTest, WaitingMessageBlocksOthersUntilItIsGone) {
  UIWorld u;
  GameObject* go = u.world->scene().CreateGameObject("ToastCenter", &u.root->transform());
  go->AddComponent<RectTransform>();
  auto* toast = go->AddComponent<ToastCenter>();
  GameObject* label = u.world->scene().CreateGameObject("Text", &go->transform());
  label->AddComponent<RectTransform>();
  toast->message = label->AddComponent<Text>();
  u.Step();
  ToastCenter::Show("LET'S GO!!!");
  u.Step();
  // No colour was passed, so the component's own textColor applies.
  EXPECT_EQ(toast->message->color, toast->textColor);
  EXPECT_TRUE(ToastCenter::Show("HIGH SCORE", 1.5f, true, glm::vec4(1, 0, 0, 1)));
  EXPECT_EQ(toast->message->color, glm::vec4(1, 0, 0, 1));
  u.Run(1.0f);
  EXPECT_FALSE(ToastCenter::Show("KILL'EM ALL!!!"));
  EXPECT_EQ(toast->message->text(), "HIGH SCORE");
  u.Run(1.0f);
  EXPECT_FALSE(go->activeSelf());
  // The object is inactive at this point, so a request must work without the toast being active.
  EXPECT_TRUE(ToastCenter::Show("KILL'EM ALL!!!"));
}

}  // namespace
}  // namespace lurk
