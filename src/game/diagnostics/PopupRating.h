// Asks the player, now and then after a won stage, to rate the game: decides when an offer is
// due, shows a popup with star buttons and a "later" button, sends high ratings to the store page
// and thanks everyone with a toast. Remembers in the settings store when to ask again
// ("lastTimePromtRate") and whether to skip the popup next time ("isAutoPromtRate"). Every step
// is reported to analytics. The result screen calls Show after a win.
//
// The popup shows and hides with its panel animation (`anim`; without one its `panel` object is
// switched at once). The store page is the screen manager's shareUrl, opened through it.
#pragma once

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/time/DateTime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GameState.h"
#include "game/core/WorldState.h"
#include "game/ui/UIAnimation.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace lurk {

class PopupRating : public Component {
 public:
  // Scene fields.
  Ref<Text> title;
  Ref<Text> message;
  std::string messagesString =
      "Please spend a little time for taking to rate us.\nIt really helps us to keep going and delivering "
      "the best "
      "experience :)";
  std::vector<Ref<Button>> lowButtons;
  std::vector<Ref<Button>> highButtons;
  Ref<Button> laterButton;
  Ref<UIAnimation> anim;  // the popup's show/hide animation
  Ref<GameObject> panel;  // without an animation: the popup's content, switched on while it is up

  // What this class keeps for the current world (see WorldState.h).
  struct State {
    PopupRating* instance = nullptr;
    // Replaces the screen manager's store link (tests); throws on failure ("Unable to open URL: ...").
    std::function<void()> openStorePage{};
  };
  static constexpr WorldField<State, &State::instance> instance{};
  static constexpr const char* kLastTimePromtRate = "lastTimePromtRate";
  static constexpr const char* kIsAutoPromtRate = "isAutoPromtRate";
  static constexpr const char* kThanks = "Thanks for your rating!";
  static constexpr float kLaterButtonDelay = 1.5f;

  // The rule behind IsTimeToPromtRate: a won stage, every promtRateAtWin-th play, after the date.
  static bool IsDue(GameState state, int promtRateAtWin, std::int64_t totalPlay, const DateTime& now,
                    const DateTime& lastTimePromtRate);
  static bool IsTimeToPromtRate();

  // The stored settings; every write saves the store at once. An unreadable date is 1 Jan 1999.
  static DateTime LastTimePromtRate();
  static void SetLastTimePromtRate(const DateTime& value);
  static bool IsAutoPromtRate();
  static void SetIsAutoPromtRate(bool value);

  static void Show();
  void Ins_Show();
  void Rate();
  static void AutoPromtRate();
  static void Hide(std::function<void()> onHide);
  static Routine DORate(bool inappReview);

  UIAnimStatus Status() const;
  bool IsAnimation() const;
  bool IsShown() const;

  static constexpr WorldField<State, &State::openStorePage> openStorePage{};

  void OnLaterClick();
  void OnLowClick(const std::string& buttonName);
  void OnHighClick();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  Routine DoShowLaterButton();
  void SetLaterVisible(bool visible);
  void SetShown(bool shown);
  bool shown_ = false;
};

}  // namespace lurk
