// The screen manager: the one component that owns the shared state of the interface. It keeps
// the registry of screens and popups (every panel that plays an animation enters it, the latest
// is the current one), the interface geometry with its scale correction for tall and short
// screens, the device orientation, a routine runner for panels that are still inactive, the
// application's identity (version label, store links) and small device services: feedback mail,
// screen diagonal, debug screenshots and their sharing.
#pragma once

#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Sprite.h"
#include "game/core/CallbackList.h"
#include "game/core/WorldState.h"
#include "game/ui/UIAnimation.h"

namespace lurk {

class Button;
class GameObject;
class MainThreadDispatcher;
class RectTransform;
class Text;
class Texture;
class Transform;

struct UIScreenRect {
  glm::vec2 size{0.0f};
  glm::vec2 position{0.0f};
};

struct UIRectF {
  float x = 0, y = 0, width = 0, height = 0;
};

class UIManager : public Component {
 public:
  enum class Position : std::int32_t {
    ParentPosition = 0,
    LocalPosition = 1,
    TopScreenEdge = 2,
    RightScreenEdge = 3,
    BottomScreenEdge = 4,
    LeftScreenEdge = 5
  };
  enum class Orientation : std::int32_t { Landscape = 0, Portrait = 1, Unknown = 2 };
  using ScreenSizeChangedDelegate = CallbackList<void()>;
  using Callback = std::function<void()>;

  static constexpr const char* kProductName = "Lurk";
  static constexpr glm::vec2 startAnchoredPosition2D{0.0f, 0.0f};

  // Instance fields (scene settings).
  RectTransform* uiContainer = nullptr;
  std::int32_t bundleVersion = 1901010000;
  std::vector<Text*> versionBuildTexts;
  std::string appIdDROI = "com.lurk.game.test";
  std::string appIdIOS = "123456789";
  std::string email;
  std::string emailCC;
  Button* takeScreenshot = nullptr;
  std::vector<GameObject*> androidList;
  std::vector<GameObject*> iOSList;
  ScreenSizeChangedDelegate OnSizeChanged;
  std::vector<Transform*> scaleRatioTransform;
  UIRectF uiRect;

  // Shared state.
  // What this class keeps for the current world (see WorldState.h).
  struct State {
    UIManager* instance = nullptr;
    std::string shareUrl = "https://lurk.example/app";
    std::vector<Ref<UIAnimation>> listScreen{};
    std::vector<Ref<UIAnimation>> listPopup{};
    bool firstPass = true;
    bool hasScreenRect = false;
    UIScreenRect uiScreenRect{};
    float screenRatio = 1.78f;
    Orientation currentOrientation = UIManager::Orientation::Unknown;
    std::shared_ptr<Texture> screenshotTexture{};
    Ref<UIAnimation> curScreen_{};
    Ref<UIAnimation> curPopup_{};
    MainThreadDispatcher* dispatcher_ = nullptr;
  };
  static constexpr WorldField<State, &State::instance> instance{};
  static constexpr WorldField<State, &State::shareUrl> shareUrl{};
  static constexpr WorldField<State, &State::listScreen> listScreen{};
  static constexpr WorldField<State, &State::listPopup> listPopup{};
  static constexpr WorldField<State, &State::firstPass> firstPass{};
  static constexpr WorldField<State, &State::hasScreenRect> hasScreenRect{};
  static constexpr WorldField<State, &State::uiScreenRect> uiScreenRect{};
  static constexpr WorldField<State, &State::screenRatio> screenRatio{};
  static constexpr WorldField<State, &State::currentOrientation> currentOrientation{};
  static constexpr WorldField<State, &State::screenshotTexture> screenshotTexture{};

  static UIAnimation* CurScreen();
  static void SetCurScreen(UIAnimation* value);
  static UIAnimation* CurPopup();
  static void SetCurPopup(UIAnimation* value);
  static RectTransform* UIContainer();
  static std::int32_t BundleVersion();
  static std::string AppId();

  static std::string appVersion();
  static std::string appVerstionDetail();
  std::string urlAndroid() const;
  std::string urlIOS() const;
  static std::string screenshotFileName();
  static std::string screenshotPath();
  static float scaleRatio();
  // The table behind scaleRatio, for any height / width ratio.
  static float ScaleRatioFor(float ratio);
  static std::shared_ptr<Sprite> SpriteScreenshotInGame();

  // A panel that plays an animation enters the registry (screens and popups only).
  static void Register(UIAnimation& panel);
  static RoutineHandle DoStartCoroutine(Routine routine);
  static void DoStopCoroutine(RoutineHandle& handle);
  static void ResetAllUIAnimaion(Callback actionOnDone = nullptr);
  static glm::vec2 GetPosition(RectTransform* rectTransform, Position position);

  static void UpdateUIScreenRect();
  static void CheckDeviceOrientation();
  static void ChangeOrientation(Orientation orientation) { currentOrientation = orientation; }
  static float DeviceDiagonalSizeInInches();
  static void Feedback(const std::string& data);
  static std::string FeedbackAddress(const std::string& data);
  static void TakeScreenShot(float delayTime, bool save, std::function<void(bool)> onDone,
                             bool destroyOnDone);
  static void SaveScreenShot(std::function<void(bool)> onDone, bool destroyOnDone);
  static void GetScreenShot(std::function<void(std::shared_ptr<Sprite>)> sprite);
  static void DelScreenShot();
  static void ShareScreenshotInGame(const std::string& subject, const std::string& description);
  static void TakeAndShareScreenshot(const std::string& subject, const std::string& description);
  static void Share(const std::string& title, const std::string& shareSubject,
                    const std::string& shareMessage, const std::string& filePath, const std::string& fileType,
                    const std::string& shareUrl);
  static void CallSocialShareAdvanced(const std::string&, const std::string&, const std::string&,
                                      const std::string&) {}
  static std::string escapeURL(const std::string& url);

  void OpenUrl(const std::string& url);
  void TakeScreenshotAndShare();
  // The debug mode tells the screen manager when it is switched (shows the screenshot button).
  void OnDebugModeChanged(bool isOn);

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  static Routine ScreenMeasuring();
  static Routine OrientationRoutine();
  static Routine TakeScreenShotRoutine(float delayTime, bool save, std::function<void(bool)> onDone,
                                       bool destroyOnDone);
  static Routine SaveScreenShotRoutine(std::function<void(bool)> onDone, bool destroyOnDone);
  static Routine PollScreenshotFile(std::string subject);
  static constexpr WorldField<State, &State::curScreen_> curScreen_{};
  static constexpr WorldField<State, &State::curPopup_> curPopup_{};
  static constexpr WorldField<State, &State::dispatcher_> dispatcher_{};
};

}  // namespace lurk
