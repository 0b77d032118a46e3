/*
 * Turns show and hide requests into tweens of a panel's position or alpha, and keeps status_ in
 * step with them. Show and Hide start a routine that waits until the panel is idle, sets the
 * in-between status and calls Play, which picks a slide or a fade. The tween's completion leads to
 * FinishShow or FinishHide, which set the final status and then raise the callbacks. Child panels
 * are cascaded through Play directly, after the parent on the way in and alongside it on the way
 * out. The static Do helpers are independent of this status and work on any transform, image or
 * text.
 */
#include "game/ui/UIAnimation.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/app/World.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/NumberFormat.h"
#include "game/ui/UIManager.h"
#include "game/ui/UISound.h"

namespace lurk {

const char* UIAnimStatusName(UIAnimStatus s) {
  switch (s) {
    case UIAnimStatus::IsHide: return "IsHide";
    case UIAnimStatus::IsAnimationShow: return "IsAnimationShow";
    case UIAnimStatus::IsAnimationHide: return "IsAnimationHide";
    case UIAnimStatus::IsShow: return "IsShow";
  }
  return "?";
}

namespace {
const char* MovePositionName(UIAnimation::MovePosition p) {
  switch (p) {
    case UIAnimation::MovePosition::ParentPosition: return "ParentPosition";
    case UIAnimation::MovePosition::LocalPosition: return "LocalPosition";
    case UIAnimation::MovePosition::TopScreenEdge: return "TopScreenEdge";
    case UIAnimation::MovePosition::RightScreenEdge: return "RightScreenEdge";
    case UIAnimation::MovePosition::BottomScreenEdge: return "BottomScreenEdge";
    case UIAnimation::MovePosition::LeftScreenEdge: return "LeftScreenEdge";
  }
  return "Unknown";
}

// For code without a component at hand: the static helpers have no world() of their own to ask, so
// they reach the tween manager through the current world.
TweenManager& Tweens() { return World::Current()->tweens(); }

// Callbacks are optional throughout, and calling an empty std::function throws, so optional ones
// go through this check.
void Call(const UIAnimation::Callback& cb) {
  if (cb) cb();
}
}  // namespace

// Setting the same value again raises no event. The field is written before the listeners run, so
// a listener that reads Status() already sees the new value.
void UIAnimation::SetStatus(UIAnimStatus value) {
  if (value == status_) return;
  status_ = value;
  OnStatusChanged.Invoke(value);
}

// Looks the rectangle up on demand as well as in Awake, so a request that comes before Awake still
// finds it. The result may be null; Play checks for that before any slide or fade uses it.
RectTransform* UIAnimation::GetRectTransform() {
  if (rectTransform_ == nullptr) rectTransform_ = GetComponent<RectTransform>();
  return rectTransform_;
}

void UIAnimation::Awake() { rectTransform_ = GetComponent<RectTransform>(); }

void UIAnimation::Start() {
  // A panel first switched on by its own show animation starts only then: it must not vanish
  // in the middle of coming in.
  if (status_ == UIAnimStatus::IsHide) gameObject()->SetActive(!hideAtStart);
  // Works even though the line above may just have switched the object off: the routine runs on
  // the screen manager, and SlideIn or FadeIn switches the object on again.
  if (animationAtStart) Show();
}

// ---- requests ----

void UIAnimation::Show(Callback onStart, Callback onCompleted, bool playback) {
  // Passing null for onHide also clears a callback left by an earlier Show, because the longer
  // form overwrites onHideCompleted on every call.
  Show(std::move(onStart), std::move(onCompleted), nullptr, playback);
}

void UIAnimation::Show(Callback onStart, Callback onCompleted, Callback onHide, bool playback) {
  // Kept on the panel rather than handed to the routine, because it belongs to the hide that
  // follows this show; FinishHide takes it out and calls it once.
  onHideCompleted = std::move(onHide);
  UIManager::DoStartCoroutine(ShowRoutine(this, playback, std::move(onStart), std::move(onCompleted)));
}

void UIAnimation::Hide(Callback onCompleted) {
  UIManager::DoStartCoroutine(HideRoutine(this, std::move(onCompleted)));
}

Routine UIAnimation::ShowRoutine(Ref<UIAnimation> self, bool playback, Callback onStart,
                                 Callback onCompleted) {
  // The panel is held through a Ref because the routine can outlive it. The Ref is tested again
  // after each wait, before the panel is touched.
  if (!self) co_return;
  // Another panel of the same kind still coming in: this request is dropped.
  const NavigationType nav = self->navigation;
  // Both lists are scanned once, before any waiting. The panel itself is not left out of the scan,
  // so a repeated Show on a listed panel that is still coming in is dropped too, whereas a Show
  // during its hide animation passes and waits below.
  for (const auto* list : {&UIManager::listScreen.value(), &UIManager::listPopup.value()}) {
    for (const Ref<UIAnimation>& other : *list) {
      if (other && other->navigation == nav && other->Status() == UIAnimStatus::IsAnimationShow) co_return;
    }
  }
  while (self && self->IsAnimation()) co_await NextFrame{};
  // While this request waited, another one may have brought the panel in; then there is nothing
  // left to play and neither callback is called.
  if (!self || self->Status() == UIAnimStatus::IsShow) co_return;
  // The status changes before Play so that other requests see the panel as busy from this moment:
  // shows of the same navigation type are dropped and a hide waits.
  self->SetStatus(UIAnimStatus::IsAnimationShow);
  self->Play(self->animationIn, playback, std::move(onStart), std::move(onCompleted), nullptr);
}

Routine UIAnimation::HideRoutine(Ref<UIAnimation> self, Callback onCompleted) {
  while (self && self->IsAnimation()) co_await NextFrame{};
  // A panel that is already hidden plays nothing, and onCompleted is not called.
  if (!self || self->Status() == UIAnimStatus::IsHide) co_return;
  self->SetStatus(UIAnimStatus::IsAnimationHide);
  self->Play(self->animationOut, false, nullptr, nullptr, std::move(onCompleted));
}

// ---- playing ----

void UIAnimation::Play(Type type, bool playBack, Callback onStart, Callback onShowCompleted,
                       Callback onHideCompletedCb) {
  // Play neither waits nor sets an in-between status; the routines do both before they come here,
  // and the cascade leaves both out. Of the three callbacks, the In types use onStart and
  // onShowCompleted, the Out types only onHideCompletedCb.
  try {
    UIManager::Register(*this);
    if (GetRectTransform() == nullptr) throw std::runtime_error("the panel has no rectangle");
    switch (type) {
      // With playBack the two ends swap: the panel comes in from endPos, the side it normally
      // leaves by. With startPos left and endPos right, a normal show enters from the left and a
      // played-back one from the right. Fades take no notice of it.
      case Type::SlideIn:
        SlideIn(GetPosition(playBack ? endPos : startPos), timeAnimationIn, timeDelayIn, std::move(onStart),
                std::move(onShowCompleted));
        break;
      case Type::SlideOut:
        SlideOut(GetPosition(playBack ? startPos : endPos), timeAnimationOut, timeDelayOut,
                 std::move(onHideCompletedCb));
        break;
      case Type::FadeIn:
        FadeIn(timeAnimationIn, timeDelayIn, std::move(onStart), std::move(onShowCompleted));
        break;
      case Type::FadeOut: FadeOut(timeAnimationOut, timeDelayOut, std::move(onHideCompletedCb)); break;
      case Type::None:
      default:
        Log::Warning(std::string("[UIAnimaion] ") + MovePositionName(startPos) + " not implemented!");
        break;
    }
  } catch (const std::exception& e) {
    // Falling back to IsHide ends the busy state, so routines waiting on IsAnimation() can go on
    // instead of waiting forever.
    SetStatus(UIAnimStatus::IsHide);
    const bool missing = gameObject() == nullptr || IsDestroying();
    Log::Error(std::string("[UIAnimaion] SlideIn: ") + (missing ? "True" : "False") + "  " +
               (gameObject() != nullptr ? gameObject()->name : std::string()) + " | UIAnimation::Play " +
               e.what());
  }
}

// Remembers a failed search in canvasGroupLooked_, so a panel without a group is searched once and
// not at every SlideIn. With add set, the search is repeated and a group is created if there still
// is none, so the fades can count on a non-null result.
CanvasGroup* UIAnimation::FindCanvasGroup(bool add) {
  if (canvasGroup_ == nullptr && (!canvasGroupLooked_ || add)) {
    canvasGroup_ = GetComponent<CanvasGroup>();
    canvasGroupLooked_ = true;
    if (canvasGroup_ == nullptr && add) canvasGroup_ = gameObject()->AddComponent<CanvasGroup>();
  }
  return canvasGroup_;
}

// The panel's own tween is over, but it reaches IsShow only when ShowElements reports back, so a
// panel shown by request stays busy while its children come in. The Ref is tested again after
// onComplete because that callback may destroy the panel.
void UIAnimation::FinishShow(Callback onComplete) {
  Ref<UIAnimation> self(this);
  ShowElements([self, onComplete = std::move(onComplete)] {
    if (!self) return;
    self->SetStatus(UIAnimStatus::IsShow);
    Call(onComplete);
    if (self) self->m_ShowCompletedEvent.Invoke();
  });
}

// The order is fixed: status, the request's callback, the event, the callback stored by Show, and
// the object's switch last. Each callback may destroy the panel, so the Ref is tested before
// members are used again.
void UIAnimation::FinishHide(Callback onComplete) {
  SetStatus(UIAnimStatus::IsHide);
  Ref<UIAnimation> self(this);
  Call(onComplete);
  if (!self) return;
  m_HideCompletedEvent.Invoke();
  if (!self) return;
  if (onHideCompleted) {
    // Moved out and cleared before the call, so that a callback which calls Show with a new onHide
    // does not have the new one wiped afterwards. The explicit null is needed because a moved-from
    // std::function is not guaranteed to be empty.
    Callback once = std::move(onHideCompleted);
    onHideCompleted = nullptr;
    once();
    if (!self) return;
  }
  gameObject()->SetActive(!hideAtEnd);
}

void UIAnimation::SlideIn(glm::vec2 from, float time, float delay, Callback onStart, Callback onComplete) {
  RectTransform* rect = GetRectTransform();
  // An earlier FadeOut leaves the group at alpha 0, and without this the panel would slide in
  // unseen. No group is added for a slide, since a panel without one needs no reset.
  if (CanvasGroup* g = FindCanvasGroup(false)) g->alpha = 1.0f;
  gameObject()->SetActive(true);
  // A slide still running jumps to its end without telling anybody.
  if (move_.IsActive()) move_.OnStart(nullptr).OnComplete(nullptr).OnUpdate(nullptr).Complete();
  // Placed at its starting point right away, so the panel does not stand at its old position while
  // the delay runs.
  rect->anchoredPosition = from;
  Ref<UIAnimation> self(this);
  // The slide always ends at UIManager::startAnchoredPosition2D; only where it comes from varies.
  // Making the rectangle the target is what lets a later Kill(rect, ...) in SlideOut or FadeIn
  // find this tween.
  move_ = world()
              .tweens()
              .To(from, UIManager::startAnchoredPosition2D, time,
                  [rect](glm::vec2 v) { rect->anchoredPosition = v; })
              .SetDelay(delay)
              .SetEase(Ease::OutCubic)
              .SetUpdate(true)
              .SetTarget(rect)
              .OnStart([self, onStart = std::move(onStart)] {
                Call(onStart);
                if (self) self->m_StartEvent.Invoke();
              })
              .OnComplete([self, onComplete = std::move(onComplete)] {
                if (self) self->FinishShow(onComplete);
              });
}

void UIAnimation::SlideOut(glm::vec2 to, float time, float delay, Callback onComplete) {
  RectTransform* rect = GetRectTransform();
  // Older tweens of the rectangle are ended before its position is read below, so the slide starts
  // from where the panel finally stands and no second tween writes the same field.
  world().tweens().Kill(rect, true);
  const glm::vec2 from = rect->anchoredPosition;
  Ref<UIAnimation> self(this);
  move_ = world()
              .tweens()
              .To(from, to, time, [rect](glm::vec2 v) { rect->anchoredPosition = v; })
              .SetDelay(delay)
              .SetEase(Ease::InCubic)
              .SetUpdate(true)
              .SetTarget(rect)
              .OnComplete([self, onComplete = std::move(onComplete)] {
                if (self) self->FinishHide(onComplete);
              });
  // The children leave together with the panel and report to nobody; the panel's own tween decides
  // when the hide is over. With 0.175 s here and 0.4 s on a child, and no delays, FinishHide runs
  // at 0.175 s without waiting for the child.
  HideElements(nullptr);
}

void UIAnimation::FadeIn(float time, float delay, Callback onStart, Callback onComplete) {
  RectTransform* rect = GetRectTransform();
  CanvasGroup* group = FindCanvasGroup(true);
  // Made transparent before the object is switched on, so that it does not flash at full strength
  // first.
  group->alpha = 0.0f;
  gameObject()->SetActive(true);
  world().tweens().Kill(group, true);
  world().tweens().Kill(rect, true);
  Ref<UIAnimation> self(this);
  const glm::vec2 from = rect->anchoredPosition;
  // A zero-length move puts the panel back at its resting position, which matters after a SlideOut
  // left it elsewhere. The fade is started from this tween's completion, so the panel is in place
  // before it becomes visible.
  move_ = world()
              .tweens()
              .To(from, UIManager::startAnchoredPosition2D, 0.0f,
                  [rect](glm::vec2 v) { rect->anchoredPosition = v; })
              .SetUpdate(true)
              .SetTarget(rect)
              .OnComplete([self, group, time, delay, onStart = std::move(onStart),
                           onComplete = std::move(onComplete)] {
                // The group is captured as a raw pointer and belongs to this panel's object, so a
                // panel that is gone must stop here before group is read.
                if (!self) return;
                Tweens()
                    .To(group->alpha, 1.0f, time, [group](float a) { group->alpha = a; })
                    .SetDelay(delay)
                    .SetEase(Ease::OutCubic)
                    .SetUpdate(true)
                    .SetTarget(group)
                    .OnStart([self, onStart] {
                      Call(onStart);
                      if (self) self->m_StartEvent.Invoke();
                    })
                    .OnComplete([self, onComplete] {
                      if (self) self->FinishShow(onComplete);
                    });
              });
}

void UIAnimation::FadeOut(float time, float delay, Callback onComplete) {
  // A panel that came in by sliding may have no group yet, so one is added here. The fade starts
  // from the current alpha, not from 1.
  CanvasGroup* group = FindCanvasGroup(true);
  world().tweens().Kill(group, true);
  Ref<UIAnimation> self(this);
  world()
      .tweens()
      .To(group->alpha, 0.0f, time, [group](float a) { group->alpha = a; })
      .SetDelay(delay)
      .SetEase(Ease::InCubic)
      .SetUpdate(true)
      .SetTarget(group)
      .OnComplete([self, onComplete = std::move(onComplete)] {
        if (self) self->FinishHide(onComplete);
      });
  HideElements(nullptr);
}

// ---- cascade ----

namespace {
// Collects direct children only. Deeper panels are reached because each child cascades to its own
// children in turn: level after level on a show, all at once on a hide. A child object without a
// UIAnimation, or with dontPlayWithParent, ends the chain for whatever lies beneath it.
void CascadeChildren(GameObject& go, std::vector<UIAnimation*>& out) {
  out.clear();
  for (Transform* child : go.transform().children()) {
    UIAnimation* a = child->gameObject().GetComponent<UIAnimation>();
    if (a != nullptr && !a->dontPlayWithParent) out.push_back(a);
  }
}
}  // namespace

// Without children the callback runs at once, which is how a plain panel gets from FinishShow to
// IsShow. Children are played directly, so they skip the checks of ShowRoutine and go to IsShow
// without passing through IsAnimationShow.
void UIAnimation::ShowElements(Callback actionOnCompleted) {
  std::vector<UIAnimation*> children;
  CascadeChildren(*gameObject(), children);
  if (children.empty()) {
    Call(actionOnCompleted);
    return;
  }
  for (std::size_t i = 0; i < children.size(); ++i) {
    // Only the last child in hierarchy order carries the callback, whatever the others take. For
    // leaf children of 0.25, 0.6 and 0.3 s without delays, it is called after 0.3 s, with the
    // second still moving.
    const bool last = i + 1 == children.size();
    children[i]->Play(children[i]->animationIn, false, nullptr, last ? actionOnCompleted : nullptr, nullptr);
  }
}

// The counterpart of ShowElements, with the callback again on the last child. SlideOut and FadeOut
// pass null, because their own tween reports the end.
void UIAnimation::HideElements(Callback actionOnCompleted) {
  std::vector<UIAnimation*> children;
  CascadeChildren(*gameObject(), children);
  if (children.empty()) {
    Call(actionOnCompleted);
    return;
  }
  for (std::size_t i = 0; i < children.size(); ++i) {
    const bool last = i + 1 == children.size();
    children[i]->Play(children[i]->animationOut, false, nullptr, nullptr, last ? actionOnCompleted : nullptr);
  }
}

// ---- geometry ----

glm::vec2 UIAnimation::GetPosition(MovePosition movePosition) {
  return ComputePosition(GetRectTransform(), movePosition, gameObject()->name);
}

glm::vec2 UIAnimation::ComputePosition(RectTransform* rect, MovePosition movePosition,
                                       const std::string& objectName) {
  // Every failure below is logged and answered with the resting position, so the caller still gets
  // a usable point: a slide then runs from rest to rest, without visible movement, and its
  // callbacks still come.
  const glm::vec2 fallback = UIManager::startAnchoredPosition2D;
  try {
    if (rect == nullptr) throw std::runtime_error("no rectangle");
    RectTransform* parent = rect->parentRect();
    // A rectangle without a parent rectangle takes the screen manager's container instead; only
    // ParentPosition uses it.
    if (parent == nullptr) parent = UIManager::UIContainer();
    // The reference canvas: the panel's own canvas's root, else the first canvas under its root.
    const Canvas* canvas = nullptr;
    if (rect->gameObject()->GetComponent<Canvas>() != nullptr) {
      // The climb does not stop at the first canvas, so the one kept is the topmost, and nested
      // canvases do not shrink the reference size.
      for (Transform* t = rect->transform(); t != nullptr; t = t->parent()) {
        if (const Canvas* c = t->gameObject().GetComponent<Canvas>()) canvas = c;
      }
    } else {
      canvas = rect->transform()->root()->gameObject().GetComponentInChildren<Canvas>(true);
    }
    if (canvas == nullptr) throw std::runtime_error("no canvas");
    const RectTransform* canvasRect = canvas->GetComponent<RectTransform>();
    if (canvasRect == nullptr) throw std::runtime_error("the canvas has no rectangle");
    const glm::vec2 canvasSize = canvasRect->rect().size();
    // Values outside the enum, such as a cast from a stored number, are caught here.
    if (static_cast<int>(movePosition) > 5 || static_cast<int>(movePosition) < 0) {
      Log::Warning(
          "[UIAnimaion] This should not happen! DoMoveIn in UIAnimator went to the default setting!");
      return fallback;
    }
    const UIRect r = rect->rect();
    // Half the canvas plus the pivot's share of the panel puts the panel just outside the edge,
    // measured from the canvas centre. On a canvas 1080 wide, a panel 400 wide with pivot 0.5 gets
    // 540 + 200 = 740: at x = 740 its left edge lies at 540, exactly on the right border.
    const float xOff = canvasSize.x * 0.5f + r.width * rect->pivot.x;
    const float yOff = canvasSize.y * 0.5f + r.height * rect->pivot.y;
    switch (movePosition) {
      case MovePosition::ParentPosition: return parent != nullptr ? parent->anchoredPosition : fallback;
      // Equal to the end point of a slide-in, so a panel set to this stays in place.
      case MovePosition::LocalPosition: return fallback;
      case MovePosition::TopScreenEdge: return {0.0f, yOff};
      case MovePosition::RightScreenEdge: return {xOff, 0.0f};
      case MovePosition::BottomScreenEdge: return {0.0f, -yOff};
      case MovePosition::LeftScreenEdge: return {-xOff, 0.0f};
    }
  } catch (const std::exception& e) {
    Log::Error("[UIAnimaion] GetPosition: " + objectName + " " + e.what() + "\n" +
               "at UIAnimation::GetPosition");
  }
  return fallback;
}

// ---- one-shot helpers ----

void UIAnimation::DoShakeScreen(Transform* tran, float timeAnimation, float strength, float timeDelay,
                                Callback onDone) {
  if (tran == nullptr) return;
  TweenManager& tweens = Tweens();
  tweens.Kill(tran, false);
  // Each offset is added to this captured position and not to the previous frame's, so the offsets
  // do not pile up.
  const glm::vec3 base = tran->localPosition;
  tweens
      .Shake([tran, base](glm::vec3 offset) { tran->localPosition = base + offset; }, timeAnimation,
             glm::vec3(strength), 10, 90.0f, false, true)
      .SetDelay(timeDelay)
      .SetTarget(tran)
      .OnComplete([onDone = std::move(onDone)] { Call(onDone); });
}

void UIAnimation::DoScale(Transform* tran, float scaleTo, float t, float delayTime, bool autoRevese) {
  if (tran == nullptr) {
    Log::Error("[UIAnimation] DoScale: NULL NULL");
    return;
  }
  TweenManager& tweens = Tweens();
  // Tweens are killed by target, so the scale, move, rotate and shake helpers replace one another
  // on the same transform instead of running together.
  tweens.Kill(tran, false);
  auto set = [tran](glm::vec3 v) { tran->localScale = v; };
  const glm::vec3 from = tran->localScale;
  if (autoRevese) {
    // Growing takes 0.35 of t and returning 0.65, so t = 0.4 gives 0.14 s up and 0.26 s back. The
    // way back ends at scale 1, whatever the scale was before.
    TweenHandle grow = tweens.To(from, glm::vec3(scaleTo), 0.35f * t, set).SetEase(Ease::InCubic);
    TweenHandle back = tweens.To(glm::vec3(scaleTo), glm::vec3(1.0f), 0.65f * t, set).SetEase(Ease::OutCubic);
    tweens.Sequence().AppendInterval(delayTime).Append(grow).Append(back).SetTarget(tran);
  } else {
    tweens.To(from, glm::vec3(scaleTo), 0.35f * t, set).SetEase(Ease::InCubic).SetTarget(tran);
  }
}

void UIAnimation::DoMoveZ(Transform* tran, float from, float to, float t, float delayTime, bool autoRevese,
                          Callback onDone) {
  if (tran == nullptr) {
    Log::Error("[UIAnimation] DoScale: NULL NULL");
    return;
  }
  TweenManager& tweens = Tweens();
  tweens.Kill(tran, false);
  auto set = [tran](float z) { tran->localPosition.z = z; };
  const float current = tran->localPosition.z;
  if (autoRevese) {
    // Sets out from the current z, so an interrupted move continues without a jump; from is only
    // where the way back ends. With t = 1 the way out takes 0.7 s and the way back 0.3 s.
    TweenHandle go = tweens.To(current, to, 0.7f * t, set).SetEase(Ease::InCubic);
    TweenHandle back = tweens.To(to, from, 0.3f * t, set).SetEase(Ease::OutCubic);
    tweens.Sequence().AppendInterval(delayTime).Append(go).Append(back).SetTarget(tran).OnComplete(
        [onDone = std::move(onDone)] { Call(onDone); });
  } else {
    tweens.To(current, to, t, set)
        .SetEase(Ease::OutCubic)
        .SetDelay(delayTime)
        .SetTarget(tran)
        .OnComplete([onDone = std::move(onDone)] { Call(onDone); });
  }
}

void UIAnimation::DoRotateZ(Transform* tran, float to, float t, float delayTime, Callback onDone) {
  if (tran == nullptr) {
    Log::Error("[UIAnimation] DoRotateZ: NULL NULL");
    return;
  }
  TweenManager& tweens = Tweens();
  tweens.Kill(tran, false);
  const glm::vec3 from = tran->localEulerAngles();
  // The target has zero for x and y, so any tilt on those axes is turned back as well. The turn
  // takes 0.7 of t.
  tweens.To(from, glm::vec3(0.0f, 0.0f, to), 0.7f * t, [tran](glm::vec3 e) { tran->SetLocalEulerAngles(e); })
      .SetEase(Ease::InOutCubic)
      .SetDelay(delayTime)
      .SetTarget(tran)
      .OnComplete([onDone = std::move(onDone)] { Call(onDone); });
}

void UIAnimation::DoAlpha(Image* img, float from, float to, float t, float delayTime, bool autoRevese,
                          Callback onDone) {
  if (img == nullptr) {
    Log::Error("[UIAnimation] DoScale: NULL NULL");
    return;
  }
  TweenManager& tweens = Tweens();
  tweens.Kill(img, false);
  // Unlike DoMoveZ, this jumps to from at once, so the image already shows that alpha before the
  // first tween step.
  img->SetAlpha(from);
  auto set = [img](float a) { img->SetAlpha(a); };
  if (autoRevese) {
    TweenHandle go = tweens.To(from, to, 0.7f * t, set).SetEase(Ease::InCubic);
    TweenHandle back = tweens.To(to, from, 0.3f * t, set).SetEase(Ease::OutCubic);
    tweens.Sequence().AppendInterval(delayTime).Append(go).Append(back).SetTarget(img).OnComplete(
        [onDone = std::move(onDone)] { Call(onDone); });
  } else {
    tweens.To(from, to, t, set)
        .SetEase(Ease::OutCubic)
        .SetTarget(img)
        .OnComplete([onDone = std::move(onDone)] { Call(onDone); });
  }
}

float UIAnimation::NumberDuration(int endValue, float timeAnimationScale) {
  // The length follows the end value, not the distance counted. At scale 0.01 an end value of 10
  // gives 0.1, raised to 0.25 s; 50 gives 0.5 s; 1000 gives 10, cut to 1.5 s. Zero and negative
  // values get 0.25 s.
  return std::clamp(static_cast<float>(endValue) * timeAnimationScale, 0.25f, 1.5f);
}

void UIAnimation::DoNumber(Text* text, int startValue, int endValue, const std::string& fomat,
                           Callback onDone) {
  // With 0.01 s per unit, end values up to 25 take the minimum time and those from 150 on the
  // maximum.
  DoNumber(text, startValue, endValue, fomat, 0.01f, "sfx_score_loop", "sfx_score_stop", std::move(onDone));
}

void UIAnimation::DoNumber(Text* text, int startValue, int endValue, const std::string& fomat,
                           float timeAnimationScale, const std::string& soundCount,
                           const std::string& soundCompleted, Callback onDone) {
  if (text == nullptr) return;
  TweenManager& tweens = Tweens();
  tweens.Kill(text, false);
  text->SetText(std::to_string(startValue));
  Ref<Text> label(text);
  // Shared through a pointer because the setter's captures are const and copies of it must see the
  // same last value.
  auto last = std::make_shared<long long>(startValue);
  tweens
      .To(static_cast<float>(startValue), static_cast<float>(endValue),
          NumberDuration(endValue, timeAnimationScale),
          [label, last, fomat, soundCount](float v) {
            const auto shown = static_cast<long long>(std::floor(v));
            // Several frames often fall on the same whole number: 3.2 and 3.9 both show 3, and
            // only 4.0 or more changes the text. Skipping the repeats keeps the counting sound to
            // one per visible change.
            if (shown == *last || !label) return;
            *last = shown;
            UISound::Play(soundCount);
            label->SetText(FormatComposite(fomat, static_cast<double>(shown)));
          })
      .SetEase(Ease::OutQuad)
      .SetTarget(text)
      .OnComplete([label, endValue, fomat, soundCompleted, onDone = std::move(onDone)] {
        UISound::Play(soundCompleted);
        // Written once more from the integer, since a float cannot hold every whole number above
        // 16777216, and a count whose start equals its end never wrote the formatted text. The
        // sound and onDone come even if the label is gone.
        if (label) label->SetText(FormatComposite(fomat, static_cast<double>(endValue)));
        Call(onDone);
      });
}

}  // namespace lurk
