/*
 * Static requests go to the current instance, whose full Show stores the kind and time, picks icon
 * and sound, and brings the text up. Status chooses the way: a hidden strip slides in, otherwise
 * the text fades out and the new one fades in. Show then starts AutoHide, which counts the shared
 * elapsedTime down and slides the strip out, so Hide needs only to zero that time. Awake must have
 * set the instance before a static request can show anything; until then it logs a warning and
 * returns.
 */
#include "game/ui/UIToast.h"

#include <array>

#include "engine/app/World.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/core/GameStateManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UISound.h"

namespace lurk {

namespace {
std::string Trim(const std::string& s) {
  const auto begin = s.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) return {};
  const auto end = s.find_last_not_of(" \t\r\n");
  return s.substr(begin, end - begin + 1);
}

// Counts decoded characters, not bytes, so an accented letter of two bytes counts once against the
// split length. DecodeUtf8 moves i forward; the loop has no step of its own.
std::size_t CharacterCount(const std::string& s) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size();) {
    DecodeUtf8(s, i);
    ++n;
  }
  return n;
}

bool NoInstance() {
  if (UIToast::instance != nullptr) return false;
  Log::Warning("[UIToast]  instance NULL");
  return true;
}
}  // namespace

// The icon getters answer null while there is no instance, without the warning that the show
// requests log.
std::shared_ptr<Sprite> UIToast::IconNotification() {
  return instance != nullptr ? instance->iconNotification : nullptr;
}
std::shared_ptr<Sprite> UIToast::IconError() { return instance != nullptr ? instance->iconError : nullptr; }
std::shared_ptr<Sprite> UIToast::IconUnlock() { return instance != nullptr ? instance->iconUnlock : nullptr; }
std::shared_ptr<Sprite> UIToast::IconTip() { return instance != nullptr ? instance->iconTip : nullptr; }

void UIToast::ShowNotice(const std::string& mes) {
  if (NoInstance()) return;
  instance->Show(mes, ToastType::Notification, 3.0f, nullptr, "");
}
void UIToast::ShowError(const std::string& mes) {
  if (NoInstance()) return;
  instance->Show(mes, ToastType::Error, 5.0f, nullptr, "");
}
void UIToast::ShowUnlock(const std::string& mes, std::shared_ptr<Sprite> sprite) {
  if (NoInstance()) return;
  instance->Show(mes, ToastType::Unlock, 5.0f, std::move(sprite), "");
}
void UIToast::ShowLoading(const std::string& mes, float timeAutoHide, std::shared_ptr<Sprite> icon) {
  if (NoInstance()) return;
  instance->Show(mes, ToastType::Loading, timeAutoHide, std::move(icon), "");
}
void UIToast::Show(const std::string& mes, std::shared_ptr<Sprite> icon, ToastType type, float timeAutoHide) {
  if (NoInstance()) return;
  instance->Show(mes, type, timeAutoHide, std::move(icon), "");
}
// Nothing moves here: the AutoHide loop finds the time used up at its next check and starts the
// slide out. The parameter has no effect.
void UIToast::Hide(bool /*active*/) { elapsedTime = 0.0f; }

void UIToast::Show(const std::string& mes) { Show(mes, ToastType::Notification, 3.0f, nullptr, ""); }

void UIToast::Close() {
  if (toastType != ToastType::Loading) Hide(true);
}

void UIToast::Test() {
  // Sent one after another while the strip is up, the second of the two equal messages reaches the
  // early return in Show, and the empty one takes the path without text.
  static const std::array<const char*, 7> kMessages = {"With music we are the one!",
                                                       "Let's the music!",
                                                       "Let's the music!",
                                                       "",
                                                       "Got music!?",
                                                       "Touching heaven on frequency!",
                                                       "Oops... Don't do that! Touching...!"};
  Show(kMessages[static_cast<std::size_t>(indexTest) % kMessages.size()]);
  indexTest = (indexTest + 1) % static_cast<int>(kMessages.size());
}

// Breaks at each occurrence of one pattern only, the first in the list that the text contains.
// Longer patterns come before those they contain: "... " is tried before ". ", as both match the
// same place. With a limit of 20, "Oops... Don't do that! Touching...!" becomes "Oops...", a line
// break, then "Don't do that! Touching...!"; the "! " inside stays, since "... " was found first.
// A text within the limit, or without a pattern, comes back unchanged.
std::string UIToast::SplitLines(const std::string& mes, int maxLength) {
  if (mes.empty() || CharacterCount(mes) <= static_cast<std::size_t>(std::max(0, maxLength))) return mes;
  static const std::array<const char*, 5> kPatterns = {"...! ", "... ", ". ", "!? ", "! "};
  for (const char* pattern : kPatterns) {
    const std::string p = pattern;
    if (mes.find(p) == std::string::npos) continue;
    std::string broken = p;
    // Each pattern ends in a space, and just that space turns into the line break, so the
    // punctuation stays at the end of its line.
    broken.back() = '\n';
    std::string out;
    std::size_t at = 0;
    for (std::size_t hit; (hit = mes.find(p, at)) != std::string::npos; at = hit + p.size()) {
      out.append(mes, at, hit - at);
      out += broken;
    }
    out.append(mes, at, std::string::npos);
    return out;
  }
  return mes;
}

void UIToast::Awake() { instance = this; }

void UIToast::OnDestroy() {
  // If another toast has taken over as instance in its Awake, destroying this one must leave the
  // shared state alone, as it now describes the other.
  if (instance != this) return;
  instance = nullptr;
  elapsedTime = 0.0f;
  Status = UIAnimStatus::IsHide;
  toastType = ToastType::Notification;
}

void UIToast::Start() {
  // The button calls Hide directly and not Close, so it also ends a loading toast, which Close
  // leaves up.
  if (closeButton != nullptr) closeButton->onClick.AddListener([] { Hide(true); });
  if (deActive != nullptr) deActive->SetActive(false);
  if (contentTransform != nullptr) contentTransform->gameObject()->SetActive(false);
  if (mainTransform != nullptr) mainTransform->anchoredPosition = UIManager::startAnchoredPosition2D;
}

// Changes the text while the message object and its layout group are switched off; ShowContent has
// to follow to switch both on again.
void UIToast::SetContent(const std::string& text) {
  if (message != nullptr) {
    message->SetText(text);
    message->gameObject()->SetActive(false);
  }
  if (horizontalLayoutGroup != nullptr) horizontalLayoutGroup->SetEnabled(false);
}

void UIToast::ShowContent(bool nonEmpty) {
  // For an empty text the message and the layout group stay off, as SetContent left them.
  if (!nonEmpty) return;
  if (message != nullptr) message->gameObject()->SetActive(true);
  if (horizontalLayoutGroup != nullptr) horizontalLayoutGroup->SetEnabled(true);
}

void UIToast::Show(const std::string& mesIn, ToastType type, float timeAutoHide, std::shared_ptr<Sprite> icon,
                   const std::string& soundEffect) {
  toastType = type;
  const std::string mes = SplitLines(mesIn, maxLengthToSplit);
  // Set before the repeat check below, so the same message shown again still renews the time that
  // a running AutoHide counts down.
  elapsedTime = timeAutoHide;

  std::string sound = soundEffect;
  // An icon from the caller skips the switch, so the sound stays the one passed in. The sound of
  // the kind is taken only together with the choice of the kind's icon.
  if (icon) {
    if (iconImage != nullptr) {
      iconImage->sprite = icon;
      iconImage->gameObject()->SetActive(true);
    }
  } else if (iconImage != nullptr) {
    std::shared_ptr<Sprite> kindIcon;
    switch (type) {
      case ToastType::Loading: kindIcon = iconLoading; break;
      case ToastType::Notification:
        kindIcon = iconNotification;
        if (!soundNotification.empty()) sound = soundNotification;
        break;
      case ToastType::Error:
        kindIcon = iconError;
        if (!soundError.empty()) sound = soundError;
        break;
      case ToastType::Unlock:
        kindIcon = iconUnlock;
        if (!soundUnlock.empty()) sound = soundUnlock;
        break;
    }
    if (kindIcon) iconImage->sprite = kindIcon;
  }
  UISound::Play(sound);

  // SetContent receives this trimmed text, so the comparison below is between two trimmed texts,
  // and a repeat that differs only in outer spaces counts as the same message.
  const std::string text = Trim(mes);
  if (Status == UIAnimStatus::IsShow && message != nullptr && message->text() == text) {
    Log::Warning("Sample mes... return");
    return;
  }
  // Two countdowns would both subtract from the one shared elapsedTime and use it up twice as
  // fast, so the earlier one stops before a new one starts.
  StopRoutine(autoHide_);

  const bool nonEmpty = !text.empty();
  TweenManager& tweens = world().tweens();
  Ref<UIToast> self(this);
  // The strip is already up or on its way, so only the contents change: 0.15 s down to alpha 0,
  // the text swap, then 0.15 s up again. An empty text keeps the second fade at 0.
  if (Status != UIAnimStatus::IsHide) {
    if (fade_.IsActive()) fade_.Complete();
    CanvasGroup* group = contents;
    auto setAlpha = [group](float a) {
      if (group != nullptr) group->alpha = a;
    };
    const float from = group != nullptr ? group->alpha : 1.0f;
    fade_ = tweens.To(from, 0.0f, 0.15f, setAlpha)
                .SetUpdate(true)
                .OnComplete([self, text, nonEmpty, setAlpha, group] {
                  // The text is swapped at the end of the fade out, when the contents are
                  // invisible. The lambda holds its own copy of the text because Show has returned
                  // long before.
                  if (!self) return;
                  self->SetContent(text);
                  const float start = group != nullptr ? group->alpha : 0.0f;
                  self->fade_ = self->world()
                                    .tweens()
                                    .To(start, nonEmpty ? 1.0f : 0.0f, 0.15f, setAlpha)
                                    .SetUpdate(true)
                                    .OnStart([self, nonEmpty] {
                                      if (self) self->ShowContent(nonEmpty);
                                    })
                                    .OnComplete([self, nonEmpty] {
                                      if (self) self->ShowContent(nonEmpty);
                                    });
                });
  } else {
    // Set before the slide begins, so a request that arrives during the slide takes the fade
    // branch and does not start the strip from the top again.
    Status = UIAnimStatus::IsAnimationShow;
    FitToStage(OverTheStage());
    RectTransform* strip = contentTransform;
    if (strip != nullptr) {
      strip->gameObject()->SetActive(true);
      if (slide_.IsActive()) slide_.Complete();
      tweens.Kill(strip, true);
    }
    SetContent(text);
    // The slide runs from here to the resting position in 0.125 s after a delay of 0.05 s. Without
    // a start object it begins at (0, 0).
    const glm::vec2 start = contentStartPos != nullptr ? contentStartPos->anchoredPosition : glm::vec2(0.0f);
    if (strip != nullptr) strip->anchoredPosition = start;
    slide_ = tweens
                 .To(start, UIManager::startAnchoredPosition2D, 0.125f,
                     [strip](glm::vec2 v) {
                       if (strip != nullptr) strip->anchoredPosition = v;
                     })
                 .SetDelay(0.05f)
                 .SetUpdate(true)
                 .SetTarget(strip)
                 .OnStart([self, nonEmpty] {
                   if (!self) return;
                   // An earlier fade to an empty message may have left the alpha at 0, so it is
                   // set again for each slide in.
                   if (self->contents != nullptr) self->contents->alpha = nonEmpty ? 1.0f : 0.0f;
                   self->ShowContent(nonEmpty);
                 })
                 .OnComplete([self, nonEmpty] {
                   if (!self) return;
                   self->ShowContent(nonEmpty);
                   // The repeat check in Show tests for IsShow, so the same text sent during the
                   // slide is not dropped but fades in anew.
                   Status = UIAnimStatus::IsShow;
                 });
  }
  // The countdown starts along with the slide in, not after it.
  autoHide_ = StartRoutine(AutoHide());
  if (deActive != nullptr) deActive->SetActive(type == ToastType::Loading);
}

bool UIToast::OverTheStage() {
  // A popup over the stage (the map) has its own title where the strip would hang in play: the
  // strip then hangs as on the menus.
  const UIAnimation* popup = UIManager::CurPopup();
  // A popup counts only while its object is active in the scene; otherwise the game state decides.
  if (popup != nullptr && popup->gameObject()->activeInHierarchy()) return false;
  const GameState state = GameStateManager::CurrentState();
  return state == GameState::Ready || state == GameState::Play || state == GameState::Pause;
}

void UIToast::FitToStage(bool inStage) {
  fitOverStage_ = inStage;
  RectTransform* strip = contentTransform;
  RectTransform* text = message != nullptr ? message->GetComponent<RectTransform>() : nullptr;
  // The negative start value marks the first call, which keeps the full widths before anything is
  // narrowed. Later calls work from these, so changing places repeatedly does not shrink the strip
  // further.
  if (fullWidth_ < 0.0f) {
    fullWidth_ = strip != nullptr ? strip->sizeDelta.x : 0.0f;
    fullMessageWidth_ = text != nullptr ? text->sizeDelta.x : 0.0f;
  }
  if (lane != nullptr) {
    lane->anchoredPosition.x = inStage ? playShiftX : 0.0f;
    // The offsets are given as distances down from the top, hence the minus: 200 becomes y = -200.
    lane->anchoredPosition.y = -(inStage ? playLaneTop : laneTop);
  }
  // With a strip of 1000 and a playWidth of 780, both the strip and its message lose 220, so a
  // message of 800 becomes 580. A strip that already fits keeps its width.
  const float narrower = inStage && fullWidth_ > playWidth ? fullWidth_ - playWidth : 0.0f;
  if (strip != nullptr) strip->sizeDelta.x = fullWidth_ - narrower;
  if (text != nullptr) text->sizeDelta.x = fullMessageWidth_ - narrower;
}

Routine UIToast::AutoHide() {
  // Reads the shared time anew each frame, which is how a renewed time from Show or the zero from
  // Hide takes effect.
  while (elapsedTime > 0.0f) {
    co_await NextFrame{};
    // The map opened (or closed) under a toast already up: it moves to the strip's other place.
    if (OverTheStage() != fitOverStage_) FitToStage(!fitOverStage_);
    elapsedTime -= world().time().deltaTime;  // game time: a paused game keeps the toast up
  }
  if (deActive != nullptr) deActive->SetActive(false);
  RectTransform* strip = contentTransform;
  const glm::vec2 end = contentStartPos != nullptr ? contentStartPos->anchoredPosition : glm::vec2(0.0f);
  const glm::vec2 from = strip != nullptr ? strip->anchoredPosition : glm::vec2(0.0f);
  Ref<UIToast> self(this);
  slide_ = world()
               .tweens()
               .To(from, end, 0.125f,
                   [strip](glm::vec2 v) {
                     if (strip != nullptr) strip->anchoredPosition = v;
                   })
               .SetUpdate(true)
               .SetTarget(strip)
               .OnComplete([self, strip] {
                 // Status becomes IsHide only when the strip is out, and from then on the next
                 // Show slides it in again.
                 if (!self) return;
                 Status = UIAnimStatus::IsHide;
                 if (strip != nullptr) strip->gameObject()->SetActive(false);
               });
}

}  // namespace lurk
