/*
 * Keeps the shared interface state of one world and offers the device services that need it. Awake
 * publishes the component as `instance`, which most static methods test before they reach for
 * scene settings, and OnDestroy takes the shared state down again. Start launches two short
 * routines; once the first has run, LateUpdate compares the container's rectangle with the stored
 * one and renews ratio, scale and orientation when they differ. Screenshots go from the renderer
 * to a texture, then to a PNG file, and sharing works from that file.
 */
#include "game/ui/UIManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "engine/app/World.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DeviceServices.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/diagnostics/DebugMode.h"

namespace lurk {

namespace {
const char* OrientationName(UIManager::Orientation o) {
  switch (o) {
    case UIManager::Orientation::Landscape: return "Landscape";
    case UIManager::Orientation::Portrait: return "Portrait";
    case UIManager::Orientation::Unknown: return "Unknown";
  }
  return "Unknown";
}

// The game's debug log (the in-app log panel and the engine log).
void DebugLog(const std::string& line) { DebugMode::Log(line); }
}  // namespace

// ---- registry ----

UIAnimation* UIManager::CurScreen() { return curScreen_.value().Get(); }
// The reference is written only when the panel really changes. Passing null clears it.
void UIManager::SetCurScreen(UIAnimation* value) {
  if (curScreen_.value().Get() != value) curScreen_ = value;
}
UIAnimation* UIManager::CurPopup() { return curPopup_.value().Get(); }
void UIManager::SetCurPopup(UIAnimation* value) {
  if (curPopup_.value().Get() != value) curPopup_ = value;
}

// A panel that is already listed is not added twice, but it still becomes the current one, so
// showing an old screen again moves it to the front without growing the list.
void UIManager::Register(UIAnimation& panel) {
  // The lists live as long as the screen manager: without one, nothing is listed.
  if (instance == nullptr) return;
  auto add = [&](std::vector<Ref<UIAnimation>>& list) {
    if (std::none_of(list.begin(), list.end(), [&](const Ref<UIAnimation>& r) { return r.Get() == &panel; }))
      list.emplace_back(&panel);
  };
  if (panel.navigation == UIAnimation::NavigationType::Popup) {
    add(listPopup);
    SetCurPopup(&panel);
  } else if (panel.navigation == UIAnimation::NavigationType::Screen) {
    add(listScreen);
    SetCurScreen(&panel);
  }
}

// The routine runs on the manager, not on the caller. Without a manager it is dropped unstarted
// and the caller gets an empty handle.
RoutineHandle UIManager::DoStartCoroutine(Routine routine) {
  if (instance == nullptr) return {};
  return instance->StartRoutine(std::move(routine));
}

void UIManager::DoStopCoroutine(RoutineHandle& handle) {
  if (instance != nullptr) instance->StopRoutine(handle);
}

// Hides popups first, then screens. Each list is copied before the walk, so a Hide that changes
// the registry cannot invalidate the iteration, and panels that are gone by then are skipped. The
// callback runs right after the last Hide call returns.
void UIManager::ResetAllUIAnimaion(Callback actionOnDone) {
  for (const auto* list : {&listPopup.value(), &listScreen.value()}) {
    const std::vector<Ref<UIAnimation>> copy = *list;
    for (const Ref<UIAnimation>& panel : copy) {
      if (panel) panel->Hide();
    }
  }
  if (actionOnDone) actionOnDone();
}

// The cast works by number, so Position must keep the same values as UIAnimation::MovePosition;
// change both together.
glm::vec2 UIManager::GetPosition(RectTransform* rectTransform, Position position) {
  return UIAnimation::ComputePosition(rectTransform, static_cast<UIAnimation::MovePosition>(position),
                                      rectTransform != nullptr ? rectTransform->gameObject()->name : "null");
}

// The container is looked up on first use and then kept in the instance. While nothing is found
// the field stays null and the next call searches again.
RectTransform* UIManager::UIContainer() {
  if (instance == nullptr) return nullptr;
  if (instance->uiContainer == nullptr) {
    if (UIManager* found = instance->scene().FindObjectOfType<UIManager>(true)) {
      instance->uiContainer = found->GetComponent<RectTransform>();
    }
  }
  return instance->uiContainer;
}

std::int32_t UIManager::BundleVersion() { return instance != nullptr ? instance->bundleVersion : 1901010000; }
std::string UIManager::AppId() { return instance != nullptr ? instance->appIdDROI : std::string(); }

// ---- identity ----

std::string UIManager::appVersion() { return LURK_VERSION; }
std::string UIManager::appVerstionDetail() {
  return "ver " + appVersion() + " build " + std::to_string(BundleVersion());
}
std::string UIManager::urlAndroid() const {
  return "https://play.google.com/store/apps/details?id=" + appIdDROI;
}
std::string UIManager::urlIOS() const { return "https://apps.apple.com/app/id" + appIdIOS; }

// Derives the file name from the product name in lower case with underscores for blanks: "Lurk"
// gives "lurk.png", and a name like "My Game" would give "my_game.png". The path is the meeting
// point of saving, sharing, loading and deleting, so all of them must build it here.
std::string UIManager::screenshotFileName() {
  std::string name = kProductName;
  std::replace(name.begin(), name.end(), ' ', '_');
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name + ".png";
}

std::string UIManager::screenshotPath() { return DataFolder::Path() + "/" + screenshotFileName(); }

// The first bound that is not exceeded wins, so the order of the tests matters. 1920 / 1080 is
// about 1.778 and gives 1.0; 4 / 3 gives 1.12. The float 1.34f is slightly above the double 1.34,
// so it already falls into the next row, 1.02. Not-a-number fails every comparison and reaches the
// last line.
float UIManager::ScaleRatioFor(float ratio) {
  const double r = ratio;  // the bounds are compared in double precision
  if (r <= 1.0) return 1.22f;
  if (r <= 1.34) return 1.12f;
  if (r <= 1.67) return 1.02f;
  if (r <= 1.78) return 1.0f;
  if (r <= 2.0) return 0.96f;
  if (r <= 2.06) return 0.95f;
  return 1.0f;  // also an undefined ratio
}

float UIManager::scaleRatio() { return ScaleRatioFor(screenRatio); }

std::shared_ptr<Sprite> UIManager::SpriteScreenshotInGame() {
  if (!screenshotTexture) return nullptr;
  auto sprite = Sprite::FromTexture(screenshotTexture, "screenshot");
  sprite->pivot = {0.5f, 0.5f};
  sprite->pixelsPerUnit = 100.0f;
  return sprite;
}

// ---- lifecycle ----

void UIManager::Awake() {
  // Set before anything else, because the static methods and the shared state are reached through
  // it.
  instance = this;
  dispatcher_ = &world().dispatcher();
  DebugMode::OnDebugModeChanged.Add(Delegate<void(bool)>(this, &UIManager::OnDebugModeChanged));
  // A share handler that is already set is kept.
  if (!DebugMode::share) DebugMode::share = &UIManager::Share;
}

void UIManager::OnDestroy() {
  // The debug mode's list outlives this world: leave no listener behind in it.
  DebugMode::OnDebugModeChanged.Remove(Delegate<void(bool)>(this, &UIManager::OnDebugModeChanged));
  // Only the manager that is still the current one clears the shared state; another one being
  // destroyed must not wipe what its successor has set up.
  if (instance != this) return;
  instance = nullptr;
  dispatcher_ = nullptr;
  // The registry refers to this world's panels: it goes with the screen manager.
  listScreen.value().clear();
  listPopup.value().clear();
  curScreen_.Reset();
  curPopup_.Reset();
  firstPass = true;
  hasScreenRect = false;
  uiScreenRect = {};
  screenRatio = 1.78f;
  currentOrientation = Orientation::Unknown;
  screenshotTexture.reset();
}

void UIManager::OnDebugModeChanged(bool isOn) {
  if (isOn && takeScreenshot != nullptr) takeScreenshot->gameObject()->SetActive(true);
}

void UIManager::Start() {
  listScreen.value().clear();
  listPopup.value().clear();
  world().time().targetFrameRate = 60;
  const RuntimePlatform platform = DeviceServices::Platform();
  // The platform lists name what to switch off: objects in androidList disappear on Android, those
  // in iOSList on iPhone. On other platforms nothing is hidden and shareUrl keeps its earlier
  // value.
  if (platform == RuntimePlatform::Android) {
    for (GameObject* go : androidList) {
      if (go != nullptr) go->SetActive(false);
    }
    shareUrl = urlAndroid();
  } else if (platform == RuntimePlatform::IPhone) {
    for (GameObject* go : iOSList) {
      if (go != nullptr) go->SetActive(false);
    }
    shareUrl = urlIOS();
  }
  for (Text* t : versionBuildTexts) {
    if (t != nullptr) t->SetText(appVerstionDetail());
  }
  if (takeScreenshot != nullptr) {
    // The button starts hidden and appears when the debug mode is switched on, see
    // OnDebugModeChanged.
    takeScreenshot->gameObject()->SetActive(false);
    takeScreenshot->onClick.AddListener([this] { TakeScreenshotAndShare(); });
  }
  StartRoutine(ScreenMeasuring());
  StartRoutine(OrientationRoutine());
}

// Waits for the end of the first frame and then stores a measurement, which opens the gate in
// LateUpdate (hasScreenRect). The body clears firstPass itself, so one turn is enough and 1000 is
// just an upper bound.
Routine UIManager::ScreenMeasuring() {
  for (int i = 0; i < 1000 && firstPass; ++i) {
    co_await EndOfFrame{};
    UpdateUIScreenRect();
    firstPass = false;
  }
}

// CheckDeviceOrientation always settles on portrait or landscape, so the loop ends after its first
// turn. An orientation known beforehand is logged and left alone.
Routine UIManager::OrientationRoutine() {
  if (currentOrientation != Orientation::Unknown)
    DebugLog(std::string("DeviceOrientation_") + OrientationName(currentOrientation));
  for (int i = 0; i < 1000 && currentOrientation == Orientation::Unknown; ++i) {
    CheckDeviceOrientation();
    co_await NextFrame{};
  }
}

// Copies the instance's uiRect into the shared state and derives height / width from it. If uiRect
// is still empty, the ratio is 0 / 0 and the scale falls back to 1.0 until LateUpdate has read the
// container.
void UIManager::UpdateUIScreenRect() {
  UIRectF r = instance != nullptr ? instance->uiRect : UIRectF{};
  uiScreenRect = UIScreenRect{{r.width, r.height}, {r.x, r.y}};
  hasScreenRect = true;
  screenRatio =
      uiScreenRect.value().size.y / uiScreenRect.value().size.x;  // 0 / 0 before the first measurement
  if (instance != nullptr) {
    const float s = scaleRatio();
    for (Transform* t : instance->scaleRatioTransform) {
      // The scale is assigned, not multiplied, so repeated measurements do not add up. It replaces
      // whatever scale the listed transforms had.
      if (t != nullptr) t->localScale = glm::vec3(s, s, s);
    }
  }
}

void UIManager::LateUpdate() {
  if (!hasScreenRect) return;
  // A width of 0 means that the rectangle has not been read yet.
  if (uiRect.width == 0.0f) {
    if (RectTransform* c = UIContainer()) {
      const UIRect r = c->rect();
      uiRect = {r.x, r.y, r.width, r.height};
    }
  }
  const glm::vec2 dSize = glm::vec2(uiRect.width, uiRect.height) - uiScreenRect.value().size;
  const glm::vec2 dPos = glm::vec2(uiRect.x, uiRect.y) - uiScreenRect.value().position;
  // Squared distances are compared, so 1e-10 stands for a shift of 0.00001 units. Smaller
  // differences count as rounding and do not wake the listeners. After a first measurement of 0 x
  // 0, a container of 1080 x 1920 passes this test, and the update below stores it with ratio
  // 1.778.
  if (glm::dot(dSize, dSize) < 1e-10f && glm::dot(dPos, dPos) < 1e-10f) return;
  UpdateUIScreenRect();
  CheckDeviceOrientation();
  // Listeners come last, so they already see the new rectangle, ratio and orientation.
  OnSizeChanged.Invoke();
}

void UIManager::CheckDeviceOrientation() {
  switch (DeviceServices::Orientation()) {
    case DeviceOrientation::Portrait:
    case DeviceOrientation::PortraitUpsideDown: currentOrientation = Orientation::Portrait; break;
    // Every answer other than the two portrait ones counts as landscape, so Unknown never comes
    // back from here.
    default: currentOrientation = Orientation::Landscape; break;
  }
}

// ---- device services ----

void UIManager::OpenUrl(const std::string& url) {
  std::string error;
  if (!DeviceServices::OpenUrl(url, error)) Log::Error("Unable to open URL: " + error);
}

// Escapes text for a mail link in two passes. "a b+c" first becomes "a+b%2Bc" and then
// "a%20b%2Bc": a plus sign in the input is already %2B by the second pass, so each '+' found there
// stands for a blank.
std::string UIManager::escapeURL(const std::string& url) {
  std::string out;
  out.reserve(url.size() * 3);
  // Bytes are read as unsigned because std::isalnum is undefined for negative values. A UTF-8
  // letter of two bytes gives two escapes, such as %C3%A9.
  for (unsigned char c : url) {
    if (std::isalnum(c) != 0 || c == '-' || c == '_' || c == '.' || c == '!' || c == '*' || c == '(' ||
        c == ')') {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      out += fmt::format("%{:02X}", c);
    }
  }
  // Mail clients read '+' literally: blanks become %20.
  std::string result;
  result.reserve(out.size());
  for (char c : out) {
    if (c == '+') {
      result += "%20";
    } else {
      result += c;
    }
  }
  return result;
}

// Subject and body are escaped here, while the addresses go in as they are set. The first
// parameter after the address needs '?' and the others '&', hence the two forms with and without a
// copy address.
std::string UIManager::FeedbackAddress(const std::string& data) {
  const std::string subject = escapeURL(std::string("Feedback from ") + kProductName);
  const std::string body =
      escapeURL("Please enter your message here\n\n\n\n\n" + data + "!!! Please DO NOT modify this: \n" +
                appVerstionDetail() + "\nDevice Model: " + DeviceServices::DeviceModel() +
                "\nSystem Memory: " + std::to_string(DeviceServices::SystemMemoryMB()) +
                "\nGraphics Memory: " + std::to_string(DeviceServices::GraphicsMemoryMB()) +
                "\nGraphics Name: " + DeviceServices::GraphicsDeviceName() +
                "\nGraphics Vendor: " + DeviceServices::GraphicsDeviceVendor() +
                "\nGraphics Version: " + DeviceServices::GraphicsDeviceVersion());
  const std::string to = instance != nullptr ? instance->email : std::string();
  const std::string cc = instance != nullptr ? instance->emailCC : std::string();
  if (cc.empty()) return "mailto:" + to + "?subject=" + subject + "&body=" + body;
  return "mailto:" + to + "?cc=" + cc + "&subject=" + subject + "&body=" + body;
}

void UIManager::Feedback(const std::string& data) {
  const std::string address = FeedbackAddress(data);
  // Without a manager the link is opened directly, so feedback also works before one exists.
  if (instance != nullptr) {
    instance->OpenUrl(address);
  } else {
    std::string error;
    if (!DeviceServices::OpenUrl(address, error)) Log::Error("Unable to open URL: " + error);
  }
}

float UIManager::DeviceDiagonalSizeInInches() {
  int width = 0, height = 0;
  DeviceServices::ScreenSize(width, height);
  const float dpi = DeviceServices::Dpi();
  const float w = static_cast<float>(width) / dpi;
  const float h = static_cast<float>(height) / dpi;
  const float d = std::sqrt(w * w + h * h);
  DebugLog(fmt::format("Getting device inches: {}", d));
  if (d > 6.5f) DebugLog(fmt::format("Tablets: {}", d));
  return d;
}

// ---- screenshots ----

void UIManager::TakeScreenShot(float delayTime, bool save, std::function<void(bool)> onDone,
                               bool destroyOnDone) {
  DoStartCoroutine(TakeScreenShotRoutine(delayTime, save, std::move(onDone), destroyOnDone));
}

// The parameters are taken by value because the routine outlives the call that started it. The
// callback belongs to the saving step and is handed on only when `save` is true.
Routine UIManager::TakeScreenShotRoutine(float delayTime, bool save, std::function<void(bool)> onDone,
                                         bool destroyOnDone) {
  if (delayTime > 0) co_await Seconds{delayTime};
  // Capturing waits for the end of the frame, so that the picture holds a finished frame.
  co_await EndOfFrame{};
  Renderer* renderer = instance != nullptr ? instance->world().GetService<Renderer>() : nullptr;
  if (renderer != nullptr && renderer->ready()) {
    screenshotTexture = renderer->Capture();
  } else {
    Log::Warning("[UIManager] No screen to capture in this run");
    // An older picture is dropped, so the saving step cannot store it as if it were the new one.
    screenshotTexture.reset();
  }
  if (save) co_await SaveScreenShotRoutine(std::move(onDone), destroyOnDone);
}

void UIManager::SaveScreenShot(std::function<void(bool)> onDone, bool destroyOnDone) {
  DoStartCoroutine(SaveScreenShotRoutine(std::move(onDone), destroyOnDone));
}

Routine UIManager::SaveScreenShotRoutine(std::function<void(bool)> onDone, bool destroyOnDone) {
  if (!screenshotTexture) co_return;
  co_await EndOfFrame{};
  // Tested again because the picture can be dropped during the wait, for instance by
  // DelScreenShot.
  if (!screenshotTexture) co_return;
  const std::string path = screenshotPath();
  // The picture is written beside its final name and then renamed. Sharing takes the mere
  // existence of the final file as a sign that it is complete, so a half-written file must not
  // appear there.
  const std::string temp = path + ".tmp";
  bool ok = Renderer::WritePng(*screenshotTexture, temp);
  if (ok) {
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
      Log::Errorf("[UIManager] Cannot store the screenshot {}: {}", path, ec.message());
      // The message is logged first because this call overwrites `ec`.
      std::filesystem::remove(temp, ec);
      ok = false;
    }
  }
  if (ok) {
    DebugLog("DOSaveScreenShot: " + path);
    // The texture is released only after a successful save, so a failed one can be tried again.
    if (destroyOnDone) screenshotTexture.reset();
  }
  if (onDone) onDone(ok);
}

// Sharing hangs on the save callback because it looks for the file on disk. The texture stays in
// memory for SpriteScreenshotInGame.
void UIManager::TakeScreenshotAndShare() {
  TakeScreenShot(
      0.0f, true, [](bool) { ShareScreenshotInGame("Screenshot", ""); }, false);
}

// A stored picture is shared as it is; a new one is requested only when there is none.
void UIManager::ShareScreenshotInGame(const std::string& subject, const std::string& description) {
  std::error_code ec;
  if (std::filesystem::exists(screenshotPath(), ec)) {
    Share("Share your high score", subject, description, screenshotPath(), "image/png", shareUrl);
  } else {
    TakeAndShareScreenshot(subject, description);
  }
}

void UIManager::TakeAndShareScreenshot(const std::string& subject, const std::string& /*description*/) {
  if (instance != nullptr) {
    if (Renderer* renderer = instance->world().GetService<Renderer>())
      renderer->RequestScreenshot(screenshotPath());
  }
  DoStartCoroutine(PollScreenshotFile(subject));
}

// Looks for the requested file every tenth of a second until it appears or the time limit is
// passed. The second test tells the two endings apart, and without a file nothing is shared. The
// subject is a copy, since the caller's string may be gone after the first wait.
Routine UIManager::PollScreenshotFile(std::string subject) {
  float elapsed = 0.0f;
  std::error_code ec;
  while (!std::filesystem::exists(screenshotPath(), ec) && elapsed <= 1.0f) {
    co_await Seconds{0.1f};
    elapsed += instance != nullptr ? instance->world().time().deltaTime : 0.1f;
  }
  if (std::filesystem::exists(screenshotPath(), ec)) {
    Share("Screenshot", subject, "", screenshotPath(), "image/png", shareUrl);
  }
}

void UIManager::Share(const std::string&, const std::string&, const std::string&, const std::string&,
                      const std::string&, const std::string&) {
  DebugLog("No sharing set up for this platform.");
}

// Reads the stored file, not the texture in memory. The callback runs before this method returns
// and gets null when no picture could be loaded.
void UIManager::GetScreenShot(std::function<void(std::shared_ptr<Sprite>)> sprite) {
  DebugLog(" GetScreenShot");
  std::shared_ptr<Texture> texture = Texture::LoadFile(screenshotPath());
  if (sprite) sprite(texture ? Sprite::FromTexture(texture, "screenshot") : nullptr);
}

void UIManager::DelScreenShot() {
  MainThreadDispatcher* dispatcher = dispatcher_;
  if (dispatcher == nullptr) {
    Log::Warning("[UIManager] DelScreenShot: no screen manager");
    return;
  }
  // File and texture are removed together when the dispatcher runs this job, not during the call,
  // so a caller must not expect the file to be gone on return.
  dispatcher->Enqueue([] {
    std::error_code ec;
    const std::string path = screenshotPath();
    if (std::filesystem::exists(path, ec)) std::filesystem::remove(path, ec);
    screenshotTexture.reset();
  });
}

}  // namespace lurk
