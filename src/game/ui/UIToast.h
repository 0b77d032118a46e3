// The toast: one strip that slides in from the top with an icon and a short message and slides
// out by itself after a few seconds of game time. Four kinds (loading, notification, error,
// unlock) with their icons and sounds; a loading toast also switches on an extra object
// (deActive) while it is up. A new message while one is up cross-fades the text and renews the
// time. Game code reaches it through the static operations.
#pragma once

#include <memory>
#include <string>

#include "engine/object/Component.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Sprite.h"
#include "game/core/WorldState.h"
#include "game/ui/UIAnimation.h"

namespace lurk {

class Button;
class CanvasGroup;
class GameObject;
class HorizontalLayoutGroup;
class Image;
class RectTransform;
class Text;

enum class ToastType : std::int32_t { Loading = 0, Notification = 1, Error = 2, Unlock = 3 };

class UIToast : public Component {
 public:
  RectTransform* mainTransform = nullptr;
  RectTransform* contentTransform = nullptr;
  RectTransform* contentStartPos = nullptr;
  // Where the strip hangs from the top edge: below the top row of buttons on the menus, and during
  // a stage below the counters under them too (the strip must not hide the clock).
  RectTransform* lane = nullptr;
  float laneTop = 200.0f;
  float playLaneTop = 300.0f;
  // During a stage the strip also keeps left of the item buttons down the right edge, as the hint
  // line and the cheer do: it moves this far (canvas units) and narrows to this width, its
  // message by as much.
  float playShiftX = -90.0f;
  float playWidth = 780.0f;
  CanvasGroup* contents = nullptr;
  HorizontalLayoutGroup* horizontalLayoutGroup = nullptr;
  Button* closeButton = nullptr;
  Text* message = nullptr;
  int maxLengthToSplit = 36;
  GameObject* deActive = nullptr;
  Image* iconImage = nullptr;
  std::shared_ptr<Sprite> iconLoading, iconNotification, iconError, iconUnlock, iconTip;
  std::string soundNotification, soundError, soundUnlock;
  int indexTest = 0;

  // What this class keeps for the current world (see WorldState.h).
  struct State {
    float elapsedTime = 0.0f;
    ToastType toastType = ToastType::Notification;
    UIAnimStatus Status = UIAnimStatus::IsHide;
    UIToast* instance = nullptr;
  };
  static constexpr WorldField<State, &State::elapsedTime> elapsedTime{};
  static constexpr WorldField<State, &State::toastType> toastType{};
  static constexpr WorldField<State, &State::Status> Status{};
  static constexpr WorldField<State, &State::instance> instance{};

  static std::shared_ptr<Sprite> IconNotification();
  static std::shared_ptr<Sprite> IconError();
  static std::shared_ptr<Sprite> IconUnlock();
  static std::shared_ptr<Sprite> IconTip();

  static void ShowNotice(const std::string& mes);
  static void ShowError(const std::string& mes);
  static void ShowUnlock(const std::string& mes, std::shared_ptr<Sprite> sprite = nullptr);
  static void ShowLoading(const std::string& mes, float timeAutoHide, std::shared_ptr<Sprite> icon = nullptr);
  static void Show(const std::string& mes, std::shared_ptr<Sprite> icon, ToastType type, float timeAutoHide);
  static void Hide(bool active);

  void Show(const std::string& mes);
  void Close();
  void Test();
  // The instance operation behind every show request.
  void Show(const std::string& mes, ToastType type, float timeAutoHide, std::shared_ptr<Sprite> icon,
            const std::string& soundEffect);

  // The line-break rule: longer than `maxLength` characters → the first pattern found breaks.
  static std::string SplitLines(const std::string& mes, int maxLength);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  Routine AutoHide();
  void SetContent(const std::string& text);
  void ShowContent(bool nonEmpty);
  static bool OverTheStage();
  void FitToStage(bool inStage);
  bool fitOverStage_ = false;
  float fullWidth_ = -1.0f;
  float fullMessageWidth_ = -1.0f;
  RoutineHandle autoHide_;
  TweenHandle fade_;
  TweenHandle slide_;
};

}  // namespace lurk
