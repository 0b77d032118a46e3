/*
 * Shows one large message at a time on a single shared object. The static Show refuses or passes
 * the request to Present, which clears the previous message's tweens, sets the text, fits the box
 * and starts the pop-in. A delayed call later fades the toast out and switches the object off. The
 * showing and waiting flags stay set until that fade ends, so a waiting message blocks others to
 * the very end.
 */
#include "game/ui/ToastCenter.h"

#include <algorithm>

#include "engine/app/World.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameStateManager.h"

namespace lurk {

void ToastCenter::Awake() { instance = this; }
void ToastCenter::OnDestroy() {
  if (instance == this) instance = nullptr;
}
void ToastCenter::Start() {
  // A message shown before Start ran has already set the flag and must stay visible.
  if (!showing_) gameObject()->SetActive(false);
}

void ToastCenter::FitToScreen() {
  RectTransform* box = GetComponent<RectTransform>();
  if (box == nullptr || message == nullptr) return;
  // The built width and font size are saved once, before this method first changes them; negative
  // means not saved yet. Later calls work from these values, not from the last fitted ones.
  if (fullWidth_ < 0) {
    fullWidth_ = box->sizeDelta.x;
    fullFontSize_ = message->fontSize;
  }
  const bool playing = GameStateManager::CurrentState() == GameState::Play;
  if (fullY_ > 1e8f) fullY_ = box->anchoredPosition.y;
  box->anchoredPosition.x = playing ? playShiftX : 0.0f;
  // During play its top stays under the stage name (which ends playTopClear units from the top), so
  // on a short landscape screen it goes down the screen rather than onto the name and the hints.
  const RectTransform* parent = box->parentRect();
  const float height = parent != nullptr ? parent->rect().height : 0.0f;
  box->anchoredPosition.y = fullY_;
  // With a parent 1080 high, a box 200 high and 700 kept clear, the limit is 540 - 700 - 100 =
  // -260, below the centre. A built position lower than the limit is kept.
  if (playing && height > 0.0f)
    box->anchoredPosition.y = std::min(fullY_, 0.5f * height - playTopClear - 0.5f * box->sizeDelta.y);
  box->sizeDelta.x = playing ? playWidth : fullWidth_;
  // One line always: a long cheer gets smaller letters rather than a second line.
  message->fontSize = fullFontSize_;
  const float wide = message->Measure(0.0f).x;
  // In play the default width of 800 leaves 768 of room, so text measuring 960 at size 100 is set
  // at 80.
  const float room = box->sizeDelta.x * 0.96f;
  if (wide > room && wide > 0) message->fontSize = fullFontSize_ * room / wide;
}

CanvasGroup* ToastCenter::Group() {
  CanvasGroup* g = GetComponent<CanvasGroup>();
  return g != nullptr ? g : gameObject()->AddComponent<CanvasGroup>();
}

bool ToastCenter::Show(const std::string& mes) { return Show(mes, 1.5f, false, glm::vec4(0.0f)); }

bool ToastCenter::Show(const std::string& mes, float timeAutoHide, bool waitAnimation, glm::vec4 color) {
  if (instance == nullptr) {
    Log::Warning("[ToastCenter] instance NULL");
    return false;
  }
  if (instance->isWaiting()) return false;
  instance->Present(mes, timeAutoHide, waitAnimation, color);
  return true;
}

void ToastCenter::Present(const std::string& mes, float timeAutoHide, bool waitAnimation, glm::vec4 color) {
  TweenManager& tweens = world().tweens();
  Transform* t = transform();
  CanvasGroup* group = Group();
  // The old tweens and hide call go first, or the previous message's fade-out could switch off the
  // new one.
  tweens.Kill(t, false);
  tweens.Kill(group, false);
  hideCall_.Kill();
  gameObject()->SetActive(true);
  showing_ = true;
  waiting_ = waitAnimation;
  if (message != nullptr) {
    message->SetText(mes);
    // Only a colour with all four components at zero selects the toast's own; any other is used as
    // given.
    message->color = color == glm::vec4(0.0f) ? textColor : color;
  }
  // Must follow SetText, because the fit measures the new message.
  FitToScreen();
  group->alpha = 0.0f;
  tweens.To(0.0f, 1.0f, timeAnimation * 0.5f, [group](float a) { group->alpha = a; })
      .SetUpdate(true)
      .SetTarget(group);
  auto setScale = [t](glm::vec3 s) { t->localScale = s; };
  if (animType == UIAnimType::Scale) {
    // Pops up from small, overshooting a little.
    tweens.To(glm::vec3(0.4f), glm::vec3(1.0f), timeAnimation, setScale)
        .SetEase(Ease::OutBack)
        .SetUpdate(true)
        .SetTarget(t);
  } else {
    // Zooms in from in front of the screen.
    tweens.To(glm::vec3(2.2f), glm::vec3(1.0f), timeAnimation, setScale)
        .SetEase(Ease::OutCubic)
        .SetUpdate(true)
        .SetTarget(t);
  }
  Ref<ToastCenter> self(this);
  // The wait is never shorter than the pop-in: 0.1 s asked with a 0.3 s animation gives 0.3 s. The
  // fade-out then adds half the animation time, so a 1.5 s message is gone after about 1.65 s.
  hideCall_ = tweens.DelayedCall(std::max(timeAutoHide, timeAnimation), [self, group] {
    if (!self) return;
    self->world()
        .tweens()
        .To(group->alpha, 0.0f, self->timeAnimation * 0.5f, [group](float a) { group->alpha = a; })
        .SetUpdate(true)
        .SetTarget(group)
        .OnComplete([self] {
          if (!self) return;
          self->showing_ = false;
          self->waiting_ = false;
          self->gameObject()->SetActive(false);
        });
  });
  hideCall_.SetUpdate(true);
}

}  // namespace lurk
