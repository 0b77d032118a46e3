/*
 * Runs a rating offer from the check whether it is due to the stored date of the next one. Show
 * applies the due rule, then either opens the popup through Rate or, when the stored flag is set,
 * goes straight to the store page through AutoPromtRate. The popup's buttons each store their own
 * waiting time: one day for later, three for a low rating, seven once the store step has run. The
 * static functions reach the popup through `instance`, set in Awake and cleared in OnDestroy, and
 * some of them also work without it.
 */
#include "game/diagnostics/PopupRating.h"

#include "engine/app/World.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Settings.h"
#include "game/ads/ServiceNotices.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/core/GameStateManager.h"
#include "game/data/DataManager.h"
#include "game/data/GameConfig.h"
#include "game/data/UserData.h"
#include "game/ui/UIManager.h"

#include <exception>

namespace lurk {

namespace {

// Stands for "never asked": a date long past, so the date test in IsDue does not hold back the
// first offer.
DateTime NoDate() { return DateTime::Make(1999, 1, 1); }

void Thanks() { ServiceNotices::Current().ShowToast(PopupRating::kThanks, ServiceToastKind::Normal, 3.0f); }

}  // namespace

// Due on the last play of each group of promtRateAtWin: with 3, at totals of 2, 5 and 8. A value
// of 0 or less turns offers off, and the test for it must come first because it also prevents a
// division by zero.
bool PopupRating::IsDue(GameState state, int promtRateAtWin, std::int64_t totalPlay, const DateTime& now,
                        const DateTime& lastTimePromtRate) {
  if (state != GameState::Complete) return false;
  const std::int64_t k = promtRateAtWin;
  if (k <= 0 || totalPlay % k != k - 1) return false;
  return now > lastTimePromtRate;
}

bool PopupRating::IsTimeToPromtRate() {
  const GameConfig* config = DataManager::GameConfig();
  const UserData* user = DataManager::UserData();
  const int k = config != nullptr ? config->promtRateAtWin : GameConfig{}.promtRateAtWin;
  const std::int64_t n = user != nullptr ? user->TotalPlay() : 0;
  return IsDue(GameStateManager::CurrentState(), k, n, DateTime::Now(), LastTimePromtRate());
}

DateTime PopupRating::LastTimePromtRate() {
  const std::string text = Settings::Main().GetString(kLastTimePromtRate, "");
  if (auto parsed = DateTime::Parse(text)) return *parsed;
  return NoDate();
}

void PopupRating::SetLastTimePromtRate(const DateTime& value) {
  Settings& store = Settings::Main();
  store.SetString(kLastTimePromtRate, value.ToString());
  store.Save();
}

bool PopupRating::IsAutoPromtRate() { return Settings::Main().GetInt(kIsAutoPromtRate, 0) == 1; }

void PopupRating::SetIsAutoPromtRate(bool value) {
  Settings& store = Settings::Main();
  store.SetInt(kIsAutoPromtRate, value ? 1 : 0);
  store.Save();
}

void PopupRating::Awake() {
  instance = this;
  SetShown(false);
}

// With an animation only the flag changes here; the caller must start the animation itself, as
// Rate and Hide do. Status and IsShown then ask the animation instead of the flag.
void PopupRating::SetShown(bool shown) {
  shown_ = shown;
  if (anim) return;
  if (GameObject* content = panel.Get()) content->SetActive(shown);
}

UIAnimStatus PopupRating::Status() const {
  if (const UIAnimation* a = anim.Get()) return a->Status();
  return shown_ ? UIAnimStatus::IsShow : UIAnimStatus::IsHide;
}

bool PopupRating::IsAnimation() const {
  const UIAnimation* a = anim.Get();
  return a != nullptr && a->IsAnimation();
}

bool PopupRating::IsShown() const {
  if (const UIAnimation* a = anim.Get()) return a->Status() == UIAnimStatus::IsShow;
  return shown_;
}

namespace {
// The store-page step outlives the popup's own activity: the screen manager runs it when it is
// there, the world otherwise.
void RunStorePageStep(World& world) {
  if (UIManager::instance != nullptr)
    UIManager::DoStartCoroutine(PopupRating::DORate(false));
  else
    world.routines().Start(PopupRating::DORate(false));
}
}  // namespace

void PopupRating::OnDestroy() {
  // Another popup may have registered since, and its entry must not be cleared.
  if (instance == this) instance = nullptr;
}

void PopupRating::Start() {
  if (!title) Log::Warning("title NULL");
  if (!message)
    Log::Warning("message NULL");
  else
    message->SetText(messagesString);
  if (Button* later = laterButton.Get()) later->onClick.SetListener([this] { OnLaterClick(); });
  // Star listeners are attached only when both lists have entries; with either one empty, no star
  // reacts.
  if (!lowButtons.empty() && !highButtons.empty()) {
    for (const Ref<Button>& b : lowButtons) {
      if (Button* button = b.Get()) {
        // The name is copied into the listener, which outlives this loop. It ends up in the
        // analytics event.
        const std::string name = button->gameObject()->name;
        button->onClick.SetListener([this, name] { OnLowClick(name); });
      }
    }
    for (const Ref<Button>& b : highButtons)
      if (Button* button = b.Get()) button->onClick.SetListener([this] { OnHighClick(); });
  }
}

void PopupRating::Show() {
  if (instance == nullptr) {
    Log::Error("PopupRating NULL");
    return;
  }
  if (instance->IsAnimation() || !IsTimeToPromtRate()) return;
  AnalyticsManager::LogEvent("Rate_Offer");
  if (IsAutoPromtRate())
    AutoPromtRate();
  else
    instance->Rate();
}

// Skips the due rule, so the offer comes whatever the stage, play count or date; the developer
// bar's rate button uses it.
void PopupRating::Ins_Show() {
  if (IsAnimation()) return;
  AnalyticsManager::LogEvent("Rate_Offer");
  if (IsAutoPromtRate())
    AutoPromtRate();
  else
    Rate();
}

void PopupRating::SetLaterVisible(bool visible) {
  if (Button* later = laterButton.Get()) later->gameObject()->SetActive(visible);
}

void PopupRating::Rate() {
  SetLaterVisible(false);
  SetShown(true);
  if (UIAnimation* a = anim.Get()) {
    // The popup can be destroyed before the animation ends, so the callback holds a Ref and tests
    // it before starting the routine.
    Ref<PopupRating> self = this;
    a->Show(
        nullptr,
        [self] {
          if (self) self->StartRoutine(self->DoShowLaterButton());
        },
        false);
    return;
  }
  // Shown at once: the 1.5 s before "later" comes back start now.
  StartRoutine(DoShowLaterButton());
}

Routine PopupRating::DoShowLaterButton() {
  // Counted in real time, so a changed or stopped game clock does not delay the button.
  co_await RealSeconds{kLaterButtonDelay};
  SetLaterVisible(true);
}

void PopupRating::AutoPromtRate() {
  // Without a popup the current world is used, so the store step can still run.
  World* world = instance != nullptr ? &instance->world() : World::Current();
  if (world != nullptr) RunStorePageStep(*world);
}

void PopupRating::Hide(std::function<void()> onHide) {
  if (instance != nullptr) {
    instance->SetShown(false);
    if (UIAnimation* a = instance->anim.Get()) {
      // Wrapped because onHide may be empty, as it is when the later button calls Hide. In the
      // other paths it runs at once, so the caller's next step is not lost when there is no popup
      // or animation.
      a->Hide([onHide] {
        if (onHide) onHide();
      });
      return;
    }
  }
  if (onHide) onHide();
}

Routine PopupRating::DORate(bool /*inappReview*/) {
  bool opened = true;
  try {
    if (openStorePage)
      openStorePage();
    else if (UIManager::instance != nullptr)
      UIManager::instance->OpenUrl(UIManager::shareUrl);
    else
      Log::Warning("[PopupRating] No store page to open: the screen manager is missing");
  } catch (const std::exception& e) {
    Log::Error(std::string("Unable to open URL: ") + e.what());
    opened = false;
  }
  // A failed opening leaves the stored date alone and shows no thanks, so the offer can come
  // again.
  if (!opened) co_return;
  // Saved before the wait, so the new date holds even if the routine is stopped during the half
  // second.
  SetLastTimePromtRate(DateTime::Now().AddDays(7));
  co_await Seconds{0.5f};
  Thanks();
}

void PopupRating::OnLaterClick() {
  AnalyticsManager::LogEvent("Rate_Close");
  // The flag makes the next due offer skip the popup and go straight to the store page.
  SetIsAutoPromtRate(true);
  SetLastTimePromtRate(DateTime::Now().AddDays(1));
  Hide(nullptr);
}

void PopupRating::OnLowClick(const std::string& buttonName) {
  AnalyticsManager::LogEvent("Rate_Low_" + buttonName);
  SetIsAutoPromtRate(true);
  SetLastTimePromtRate(DateTime::Now().AddDays(3));
  Hide(Thanks);
}

void PopupRating::OnHighClick() {
  AnalyticsManager::LogEvent("Rate_High");
  // The world is fetched now, so the callback does not need the popup to exist when the hiding
  // ends.
  World* w = &world();
  Hide([w] { RunStorePageStep(*w); });
}

}  // namespace lurk
