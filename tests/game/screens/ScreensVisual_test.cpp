// Pictures of the screens drawn by the real renderer on SDL's offscreen driver, at a small and a
// tall phone size: a few pixels that matter are checked here, and every picture is written under
// screens/ in the build folder for a person to look at.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ScreensWorld.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/Image.h"
#include "game/screens/CoinManager.h"
#include "game/screens/PopupReward.h"
#include "game/screens/ScreenBuilders.h"
#include "game/screens/UIInGame.h"

namespace lurk {
namespace {

using testing::ScreensWorld;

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
    std::filesystem::create_directories("screens");
    Renderer::WritePng(*picture, "screens/" + name + ".png");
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

}  // namespace
}  // namespace lurk
