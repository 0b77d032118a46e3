// Pictures of the screens drawn by the real renderer on SDL's offscreen driver, at a small and a
// tall phone size: a few pixels that matter are checked here, and every picture is written under
// screens/ in the build folder for a person to look at. The tour goes through the whole main
// scene the way a player does: splash, main screen, gift, shops, rating, quit question, loading,
// play with the lights on and off, the map, a loss and a win.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ScreensWorld.h"
#include "app/MainScene.h"
#include "engine/input/TouchInput.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIPath.h"
#include "game/diagnostics/DebugMode.h"
#include "game/diagnostics/PopupRating.h"
#include "game/gameplay/CameraController.h"
#include "game/screens/CoinManager.h"
#include "game/screens/GameUIManager.h"
#include "game/screens/PopupReward.h"
#include "game/screens/ScreenBuilders.h"
#include "game/screens/UIGameOver.h"
#include "game/screens/UIInGame.h"
#include "game/screens/UIMainScreen.h"
#include "game/ui/UIKit.h"

namespace lurk {
namespace {

using testing::ScreensWorld;

// screens/ beside the build's assets (the build folder), else under the working folder.
std::string ShotsFolder() {
  const char* built = std::getenv("LURK_BUILD_ASSETS_DIR");
  const std::filesystem::path folder = built != nullptr
                                           ? std::filesystem::path(built).parent_path() / "screens"
                                           : std::filesystem::path("screens");
  std::filesystem::create_directories(folder);
  return folder.string();
}

float Luma(std::uint32_t rgba) {
  return 0.299f * static_cast<float>((rgba >> 24) & 0xFF) + 0.587f * static_cast<float>((rgba >> 16) & 0xFF) +
         0.114f * static_cast<float>((rgba >> 8) & 0xFF);
}

struct Shot {
  Shot(int width, int height) : w(glm::vec2(width, height)) {
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    WindowOptions o;
    o.width = width;
    o.height = height;
    o.hidden = true;
    if (!window.Open(o)) return;
    renderer = std::make_unique<Renderer>();
    if (!renderer->Init()) renderer.reset();
    // A calm floor colour where the stage would be.
    GameObject* stage = kitStage(w.canvas);
    stage->transform().SetAsFirstSibling();
  }
  ~Shot() {
    w.world.reset();
    renderer.reset();
    window.Close();
  }
  static GameObject* kitStage(GameObject* canvas) {
    GameObject* go = canvas->scene().CreateGameObject("Stage", &canvas->transform());
    go->AddComponent<RectTransform>()->Stretch();
    auto* img = go->AddComponent<Image>();
    img->color = {0.55f, 0.6f, 0.68f, 1.0f};
    img->raycastTarget = false;
    return go;
  }
  bool ok() const { return renderer != nullptr; }
  std::shared_ptr<Texture> Draw(const std::string& name) {
    w.Step();
    renderer->RenderNow(*w.world, window.DrawableWidth(), window.DrawableHeight());
    auto picture = renderer->Capture();
    Renderer::WritePng(*picture, ShotsFolder() + "/" + name + ".png");
    return picture;
  }
  // The pixel at a fraction of the picture, y up.
  static std::uint32_t At(const Texture& t, float fx, float fy) {
    const int x = static_cast<int>(fx * static_cast<float>(t.width() - 1));
    const int y = static_cast<int>(fy * static_cast<float>(t.height() - 1));
    return t.GetPixel(x, t.height() - 1 - y);
  }
  ScreensWorld w;
  Window window;
  std::unique_ptr<Renderer> renderer;
};

struct Size {
  int width, height;
  const char* tag;
};
const Size kSizes[] = {{540, 960, "540x960"}, {1080, 2340, "1080x2340"}};

// The tour's sizes: the phones, and the desktop window as well when the pictures are for a person
// (`make screens`), which keeps the test run as short as it was.
std::vector<Size> TourSizes() {
  std::vector<Size> sizes(std::begin(kSizes), std::end(kSizes));
  if (std::getenv("LURK_SCREENS_DIR") != nullptr) sizes.push_back({1280, 720, "1280x720"});
  return sizes;
}

TEST(ScreensVisual, InGameScreenWhilePlayingAndPaused) {
  for (const Size& size : kSizes) {
    Shot shot(size.width, size.height);
    ASSERT_TRUE(shot.ok());
    UIInGame* screen = MakeInGameScreen(shot.w.canvas);
    MakeCoinDisplay(shot.w.canvas);
    shot.w.Step();
    GameStateManager::Init();
    GameStateManager::Ready();
    screen->Show();
    shot.w.Run(0.5f);
    shot.Draw(std::string("ingame_ready_") + size.tag);
    GameStateManager::Play();
    shot.w.Run(0.3f);
    auto play = shot.Draw(std::string("ingame_play_") + size.tag);
    // The stage shows through in the middle while playing.
    EXPECT_GT(Luma(Shot::At(*play, 0.3f, 0.5f)), 120.0f);
    GameStateManager::Pause();
    shot.w.Run(0.3f);
    auto pause = shot.Draw(std::string("ingame_pause_") + size.tag);
    EXPECT_LT(Luma(Shot::At(*pause, 0.3f, 0.3f)), Luma(Shot::At(*play, 0.3f, 0.3f))) << "dimmed while paused";
  }
}

TEST(ScreensVisual, RewardPopup) {
  for (const Size& size : kSizes) {
    Shot shot(size.width, size.height);
    ASSERT_TRUE(shot.ok());
    MakeCoinDisplay(shot.w.canvas);
    MakeRewardPopup(shot.w.canvas);
    shot.w.Step();
    PopupReward::Show([] {}, nullptr, "+150", "Thanks for play!", false);
    shot.w.Run(0.6f);
    auto picture = shot.Draw(std::string("reward_") + size.tag);
    // The gold coin of the gift sits in the middle of the box.
    const std::uint32_t gift = Shot::At(*picture, 0.5f, 0.52f);
    EXPECT_GT((gift >> 24) & 0xFF, (gift >> 8) & 0xFF) << "gold: more red than blue";
  }
}

// The whole main scene in a hidden window of the given size, stepped a frame at a time and drawn
// when a picture is taken.
struct Tour {
  explicit Tour(const Size& size) : tag(size.tag) {
    // A data folder of its own: the run saves at every stage end and must not fail for want of one.
    DataFolder::SetPathForTests(folder.Path());
    Settings::Main().DeleteAll();
    DataManager::Reset();
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    WindowOptions o;
    o.width = size.width;
    o.height = size.height;
    o.hidden = true;
    if (!window.Open(o)) return;
    renderer = std::make_unique<Renderer>();
    if (!renderer->Init()) {
      renderer.reset();
      return;
    }
    world = std::make_unique<World>();
    world->SetService<Renderer>(renderer.get());
    UISystem::For(*world).SetScreenSize(glm::vec2(window.DrawableWidth(), window.DrawableHeight()));
    BuildMainScene(*world);
  }
  ~Tour() {
    world.reset();
    renderer.reset();
    window.Close();
    DebugMode::SetIsDebugMode(false);
    Settings::Main().DeleteAll();
  }
  bool ok() const { return world != nullptr; }
  void Seconds(float s) {
    for (float t = 0; t < s - 1e-4f; t += 1.0f / 60.0f) world->Step();
  }
  bool Until(GameState state, float limit = 10.0f) {
    for (float t = 0; GameStateManager::CurrentState() != state && t < limit; t += 1.0f / 60.0f)
      world->Step();
    return GameStateManager::CurrentState() == state;
  }
  void Back() {
    TouchInput::Of(*world).PressKey(InputKey::Escape);
    world->Step();
    TouchInput::Of(*world).ReleaseKey(InputKey::Escape);
    world->Step();
  }
  void Tap(const std::string& path) {
    world->Step();
    GameObject* go = UIPath::Find(world->scene(), path);
    ASSERT_NE(go, nullptr) << path;
    ASSERT_TRUE(UISystem::For(*world).IsVisible(*go)) << path << " is not visible";
    UISystem::For(*world).Tap(*go);
  }
  // A point of an element (`within` its rectangle, 0..1) as a fraction of the screen, y up.
  glm::vec2 Fraction(const std::string& path, glm::vec2 within) {
    const GameObject* go = UIPath::Find(world->scene(), path);
    if (go == nullptr) return glm::vec2(-1.0f);
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const glm::vec3& c : go->GetComponent<RectTransform>()->CanvasCorners()) {
      lo = glm::min(lo, glm::vec2(c));
      hi = glm::max(hi, glm::vec2(c));
    }
    const glm::vec2 screen(window.DrawableWidth(), window.DrawableHeight());
    return glm::mix(lo, hi, within) / screen;
  }
  std::shared_ptr<Texture> Draw(const std::string& name) {
    renderer->RenderNow(*world, window.DrawableWidth(), window.DrawableHeight());
    auto picture = renderer->Capture();
    Renderer::WritePng(*picture, ShotsFolder() + "/" + name + "_" + tag + ".png");
    return picture;
  }
  lurk::test::ScratchFolder folder;
  std::string tag;
  Window window;
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<World> world;
};

bool Near(std::uint32_t a, glm::vec4 b, int tolerance = 12) {
  const auto byte = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
  return std::abs(static_cast<int>(a >> 24) - byte(b.r)) <= tolerance &&
         std::abs(static_cast<int>((a >> 16) & 0xFF) - byte(b.g)) <= tolerance &&
         std::abs(static_cast<int>((a >> 8) & 0xFF) - byte(b.b)) <= tolerance;
}

TEST(ScreensVisual, ATourOfEveryScreenOfTheGame) {
  for (const Size& size : TourSizes()) {
    Tour t(size);
    ASSERT_TRUE(t.ok()) << "no GL context";
    t.Seconds(0.2f);
    t.Draw("splash");
    ASSERT_TRUE(t.Until(GameState::Idle));
    t.Seconds(2.0f);  // the start-up's loading toast has gone
    auto main = t.Draw("main");
    // The play button's green, left of its label, wherever the screen's shape puts the button.
    const glm::vec2 button = t.Fraction("Canvas/MainScreen/PlayButton", {0.12f, 0.5f});
    const std::uint32_t play = Shot::At(*main, button.x, button.y);
    EXPECT_GT((play >> 16) & 0xFF, ((play >> 24) & 0xFF) + 60) << "play button " << std::hex << play;

    GameUIManager::MainScreen()->adsBtn->Press();
    t.Seconds(0.6f);
    t.Draw("reward");
    PopupReward::Hide();
    t.Seconds(0.5f);

    t.Tap("Canvas/MainScreen/SkinButton");
    t.Seconds(0.8f);
    t.Draw("shop_skins");
    t.Back();
    t.Seconds(0.8f);
    ASSERT_TRUE(t.Until(GameState::Idle));
    t.Tap("Canvas/MainScreen/WeaponButton");
    t.Seconds(0.8f);
    t.Draw("shop_weapons");
    t.Back();
    t.Seconds(0.8f);
    ASSERT_TRUE(t.Until(GameState::Idle));
    t.Seconds(0.5f);

    DebugMode::SetIsDebugMode(true);
    t.Tap("Canvas/DebugMode/DevBar/RateButton");
    t.Seconds(2.0f);
    t.Draw("rating");
    t.Back();
    t.Seconds(0.5f);
    DebugMode::SetIsDebugMode(false);
    t.Seconds(0.2f);

    t.Back();
    t.Seconds(0.5f);
    t.Draw("quit");
    t.Back();
    t.Seconds(0.5f);

    // Play: the loading screen half way, then the stage.
    t.Tap("Canvas/MainScreen/PlayButton");
    ASSERT_TRUE(t.Until(GameState::LoadGame, 1.0f));
    t.Seconds(0.5f);  // the loading screen has faded in
    t.Draw("loading");
    ASSERT_TRUE(t.Until(GameState::Play));
    t.Seconds(2.0f);  // past the opening cheer
    auto lit = t.Draw("ingame_lights_on");
    auto* screen = t.world->scene().FindObjectOfType<UIInGame>();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->mapButton->Press());
    t.Seconds(0.6f);
    auto map = t.Draw("map");
    // The stage from above fills the frame: not the frame's flat colour, not the night background.
    const std::uint32_t centre = Shot::At(*map, 0.5f, 0.52f);
    EXPECT_FALSE(Near(centre, kit::kPanel, 20)) << std::hex << centre;
    std::set<std::uint32_t> colours;  // coarse colours over the map's area
    for (float fy = 0.35f; fy < 0.65f; fy += 0.02f)
      for (float fx = 0.15f; fx < 0.85f; fx += 0.02f)
        colours.insert((Shot::At(*map, fx, fy) >> 8) & 0xE0E0E0u);
    EXPECT_GE(colours.size(), 3u) << "a picture of the stage, not a flat panel";
    t.Back();
    t.Seconds(0.6f);
    ASSERT_EQ(GameStateManager::CurrentState(), GameState::Play) << "back only closes the map";

    ASSERT_TRUE(screen->lightButton->Press());
    t.Seconds(1.5f);
    auto dark = t.Draw("ingame_lights_off");
    const auto mean = [](const Texture& p) {
      float sum = 0;
      for (float fy = 0.3f; fy < 0.7f; fy += 0.05f)
        for (float fx = 0.1f; fx < 0.9f; fx += 0.05f) sum += Luma(Shot::At(p, fx, fy));
      return sum;
    };
    EXPECT_LT(mean(*dark), mean(*lit) * 0.85f) << "the stage darkens with the lights off";

    GameStateManager::WaitGameOver(Payload(EventID::OnEnemyScanDie));
    ASSERT_TRUE(t.Until(GameState::GameOver));
    t.Seconds(1.5f);
    t.Draw("result_lose");
    ASSERT_TRUE(UIGameOver::instance->restartButton->Press());
    ASSERT_TRUE(t.Until(GameState::Play));
    t.Seconds(2.0f);
    // The fifth win: the special offer with the offered skin comes first.
    DataManager::UserData()->rewardStep = 4;
    GameStateManager::WaitComplete(nullptr);
    t.Seconds(0.6f);
    t.Draw("special_offer");
    PopupReward::Hide();
    ASSERT_TRUE(t.Until(GameState::Complete));
    t.Seconds(1.5f);
    t.Draw("result_win");
  }
}

}  // namespace
}  // namespace lurk
