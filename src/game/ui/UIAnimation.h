// The animated panel every screen, popup and animated element carries: shows and hides its panel
// by sliding or fading, keeps the four-valued status the rest of the interface reads, cascades its
// animation to its direct children and raises callbacks at the start and end of each animation.
// Show and hide requests run as routines on the screen manager, so a panel can be shown while its
// own object is still inactive; the tweens run on unscaled time and keep going while paused.
// Also home of the one-shot tween helpers of the score and result displays.
#pragma once

#include <glm/glm.hpp>

#include <functional>
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "game/core/CallbackList.h"

namespace lurk {

class CanvasGroup;
class Image;
class RectTransform;
class Text;
class Transform;

enum class UIAnimStatus : std::int32_t { IsHide = 0, IsAnimationShow = 1, IsAnimationHide = 2, IsShow = 3 };
enum class UIAnimType : std::int32_t { Scale = 0, Zoom = 1 };

const char* UIAnimStatusName(UIAnimStatus s);

class UIAnimation : public Component {
 public:
  enum class Type : std::int32_t { None = 0, SlideIn = 1, SlideOut = 2, FadeIn = 3, FadeOut = 4 };
  enum class MovePosition : std::int32_t {
    ParentPosition = 0,
    LocalPosition = 1,
    TopScreenEdge = 2,
    RightScreenEdge = 3,
    BottomScreenEdge = 4,
    LeftScreenEdge = 5
  };
  enum class NavigationType : std::int32_t { None = 0, Screen = 1, Menu = 2, Popup = 3, Toast = 4 };
  using Callback = std::function<void()>;
  using AnimEvent = CallbackList<void()>;

  NavigationType navigation = NavigationType::None;
  bool dontPlayWithParent = false;
  bool hideAtStart = true;
  bool hideAtEnd = true;
  bool animationAtStart = false;
  CallbackList<void(UIAnimStatus)> OnStatusChanged;

  Type animationIn = Type::FadeIn;
  MovePosition startPos = MovePosition::ParentPosition;
  float timeAnimationIn = 0.25f;
  float timeDelayIn = 0.0f;
  AnimEvent m_StartEvent;
  AnimEvent m_ShowCompletedEvent;

  Type animationOut = Type::FadeOut;
  MovePosition endPos = MovePosition::ParentPosition;
  float timeAnimationOut = 0.175f;
  float timeDelayOut = 0.0f;
  AnimEvent m_HideCompletedEvent;
  Callback onHideCompleted;

  AnimEvent& OnStart() { return m_StartEvent; }
  AnimEvent& OnShowCompleted() { return m_ShowCompletedEvent; }
  AnimEvent& OnHideCompleted() { return m_HideCompletedEvent; }

  UIAnimStatus Status() const { return status_; }
  void SetStatus(UIAnimStatus value);
  bool IsAnimation() const {
    return status_ == UIAnimStatus::IsAnimationShow || status_ == UIAnimStatus::IsAnimationHide;
  }
  RectTransform* GetRectTransform();

  virtual void Show(Callback onStart, Callback onCompleted, bool playback);
  virtual void Show(Callback onStart, Callback onCompleted, Callback onHide, bool playback);
  virtual void Hide(Callback onCompleted);
  void Show() { Show(nullptr, nullptr, false); }
  void Show(bool playback) { Show(nullptr, nullptr, playback); }
  void Hide() { Hide(nullptr); }

  void Play(Type type, bool playBack, Callback onStart, Callback onShowCompleted, Callback onHideCompleted);
  void ShowElements(Callback actionOnCompleted);
  void HideElements(Callback actionOnCompleted);
  glm::vec2 GetPosition(MovePosition movePosition);

  // The geometry of GetPosition for any rectangle (shared with the screen manager).
  static glm::vec2 ComputePosition(RectTransform* rect, MovePosition movePosition,
                                   const std::string& objectName);

  // One-shot tween helpers.
  static void DoShakeScreen(Transform* tran, float timeAnimation, float strength, float timeDelay,
                            Callback onDone = nullptr);
  static void DoScale(Transform* tran, float scaleTo, float timeAnimation, float delayTime, bool autoRevese);
  static void DoMoveZ(Transform* tran, float from, float to, float timeAnimation, float delayTime,
                      bool autoRevese, Callback onDone = nullptr);
  static void DoRotateZ(Transform* tran, float to, float timeAnimation, float delayTime,
                        Callback onDone = nullptr);
  static void DoAlpha(Image* img, float from, float to, float timeAnimation, float delayTime, bool autoRevese,
                      Callback onDone = nullptr);
  static void DoNumber(Text* text, int startValue, int endValue, const std::string& fomat,
                       Callback onDone = nullptr);
  static void DoNumber(Text* text, int startValue, int endValue, const std::string& fomat,
                       float timeAnimationScale, const std::string& soundCount,
                       const std::string& soundCompleted, Callback onDone = nullptr);
  // The duration DoNumber uses: endValue × scale within [0.25, 1.5] seconds.
  static float NumberDuration(int endValue, float timeAnimationScale);

  void Awake() override;
  void Start() override;

 private:
  static Routine ShowRoutine(Ref<UIAnimation> self, bool playback, Callback onStart, Callback onCompleted);
  static Routine HideRoutine(Ref<UIAnimation> self, Callback onCompleted);
  CanvasGroup* FindCanvasGroup(bool add);
  void SlideIn(glm::vec2 from, float time, float delay, Callback onStart, Callback onComplete);
  void SlideOut(glm::vec2 to, float time, float delay, Callback onComplete);
  void FadeIn(float time, float delay, Callback onStart, Callback onComplete);
  void FadeOut(float time, float delay, Callback onComplete);
  void FinishShow(Callback onComplete);
  void FinishHide(Callback onComplete);

  UIAnimStatus status_ = UIAnimStatus::IsHide;
  RectTransform* rectTransform_ = nullptr;
  CanvasGroup* canvasGroup_ = nullptr;
  bool canvasGroupLooked_ = false;
  TweenHandle move_;
};

}  // namespace lurk
