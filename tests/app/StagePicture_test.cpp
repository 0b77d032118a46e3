// What a player sees of a played stage through the whole main scene, drawn by the real renderer on
// SDL's offscreen driver: the crew stand in view as figures of their own colours with their task
// bars over them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "../engine/render/RenderFixture.h"
#include "app/MainScene.h"
#include "app/StageRun.h"
#include "engine/app/AppLoop.h"
#include "engine/object/Scene.h"
#include "engine/platform/Settings.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "game/core/GameStateManager.h"
#include "game/data/DataManager.h"
#include "game/gameplay/CrewTemplates.h"
#include "game/gameplay/EnemiesManager.h"
#include "game/gameplay/EnemyController.h"
#include "game/gameplay/HUDCharacter.h"
#include "game/gameplay/PlayerController.h"

namespace lurk {
namespace {

using testing::RenderFixture;

glm::vec3 Rgb(std::uint32_t px) {
  return glm::vec3(static_cast<float>((px >> 24) & 0xFF), static_cast<float>((px >> 16) & 0xFF),
                   static_cast<float>((px >> 8) & 0xFF)) /
         255.0f;
}

// How much a pixel looks like a body colour: the same hue direction (brightness aside).
float ColourLikeness(glm::vec3 pixel, glm::vec3 body) {
  const glm::vec3 p = pixel - glm::vec3((pixel.r + pixel.g + pixel.b) / 3.0f);
  const glm::vec3 b = body - glm::vec3((body.r + body.g + body.b) / 3.0f);
  const float lp = glm::length(p);
  const float lb = glm::length(b);
  if (lp < 0.04f || lb < 0.04f) return 0.0f;
  return glm::dot(p, b) / (lp * lb);
}

glm::vec4 BodyColour(const GameObject& member) {
  for (const CrewLook& look : CrewTemplates::Looks()) {
    if (look.name == member.name) return look.bodyColor;
  }
  ADD_FAILURE() << "no crew look named " << member.name;
  return glm::vec4(0.5f);
}

struct PlayedStage {
  explicit PlayedStage(RenderFixture& f) : f(f) {
    Settings::Main().DeleteAll();
    DataManager::Reset();
    BuildMainScene(*f.world);
    AttachStageRun(*f.world, "Stage_2", "");
    // Through the start-up flow into play, then a few seconds of the crew at work.
    for (int frame = 0; frame < 60 * 20 && GameStateManager::CurrentState() != GameState::Play; ++frame)
      f.world->Step();
    for (int frame = 0; frame < 60 * 2; ++frame) f.world->Step();
    enemies = f.world->scene().FindObjectOfType<EnemiesManager>(true);
    f.camera = Camera::Main(*f.world);
  }

  // Crew members whose body centre is inside the picture, with the share of pixels around it that
  // carry the member's own colour.
  struct Seen {
    int inView = 0;
    int coloured = 0;
  };
  glm::vec3 BodyOnScreen(const EnemyController& e) const {
    return f.camera->WorldToScreenPoint(e.transform()->position() + glm::vec3(0, 0.55f, 0),
                                        glm::vec2(f.width(), f.height()));
  }
  bool InView(const EnemyController& e) const {
    const glm::vec3 s = BodyOnScreen(e);
    return s.z > 0 && s.x >= 8 && s.y >= 8 && s.x <= static_cast<float>(f.width() - 8) &&
           s.y <= static_cast<float>(f.height() - 8);
  }
  Seen LookForCrew(const Texture& shot) const {
    Seen seen;
    for (EnemyController* e : enemies->enemies) {
      if (!InView(*e)) continue;
      const glm::vec3 s = BodyOnScreen(*e);
      ++seen.inView;
      const glm::vec3 body(BodyColour(*e->gameObject()));
      int like = 0, n = 0;
      for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx, ++n)
          like += ColourLikeness(Rgb(RenderFixture::At(shot, glm::vec2(s) + glm::vec2(dx, dy))), body) > 0.8f
                      ? 1
                      : 0;
      if (like * 2 > n) ++seen.coloured;
    }
    return seen;
  }

  RenderFixture& f;
  EnemiesManager* enemies = nullptr;
};

TEST(StagePictureTest, AWorkingCrewMemberShowsInItsColourUnderItsTaskBar) {
  RenderFixture f;
  if (!f.ok()) GTEST_SKIP() << "no GL context on the offscreen driver";
  PlayedStage stage(f);
  ASSERT_EQ(GameStateManager::CurrentState(), GameState::Play);
  ASSERT_NE(stage.enemies, nullptr);
  ASSERT_EQ(stage.enemies->enemiesCount(), 3);
  // The first crew member works at the far side of the impostor's room: in view with its bar up.
  HUDCharacter* hud = nullptr;
  for (int frame = 0; frame < 60 * 10 && hud == nullptr; ++frame) {
    f.world->Step();
    for (EnemyController* e : stage.enemies->enemies) {
      Transform* t = e->transform()->Find("HUD");
      auto* h = t != nullptr ? t->gameObject().GetComponent<HUDCharacter>() : nullptr;
      if (h != nullptr && h->gfx->activeSelf() && h->imgProcess->fillAmount > 0.3f && stage.InView(*e))
        hud = h;
    }
  }
  ASSERT_NE(hud, nullptr) << "no crew member at work in view";
  auto shot = f.Draw();
  const PlayedStage::Seen seen = stage.LookForCrew(*shot);
  EXPECT_GE(seen.inView, 1);
  EXPECT_EQ(seen.coloured, seen.inView) << "every crew member in view shows its own colour";
  // The filled start of the bar carries the bar's colour (red, green or blue by task length).
  const glm::vec3 bar(hud->imgProcess->color);
  const glm::vec3 s = f.camera->WorldToScreenPoint(hud->imgProcess->transform()->TransformPoint({-40, 0, 0}),
                                                   glm::vec2(f.width(), f.height()));
  EXPECT_GT(ColourLikeness(Rgb(RenderFixture::At(*shot, glm::vec2(s))), bar), 0.8f)
      << "the task bar over the head";
  RenderFixture::KeepOnFailure(*shot, "played-stage");
}

// The headless shot a person looks at: 900 frames of Stage 5 through the real loop, written to a
// PNG. Two crew members work in view there, each under its task bar in the bar's colour.
TEST(StagePictureTest, TheShotAtFrame900ShowsTwoCrewAtWorkUnderTheirTaskBars) {
  {
    RenderFixture probe;
    if (!probe.ok()) GTEST_SKIP() << "no GL context on the offscreen driver";
  }
  if (std::getenv("SDL_VIDEODRIVER") == nullptr) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  Settings::Main().DeleteAll();
  DataManager::Reset();
  // Its own name: test runs of other checkouts share the temporary folder.
  const std::string path = ::testing::TempDir() + "stage5-frame900-" + std::to_string(getpid()) + ".png";
  std::remove(path.c_str());
  World world;
  BuildMainScene(world);
  AttachStageRun(world, "Stage_2", "");
  AppLoopOptions options;
  options.headless = true;
  options.frames = 900;
  options.screenshotPath = path;
  AppLoop(options).Run(world);
  std::shared_ptr<Texture> shot = Texture::LoadFile(path);
  ASSERT_NE(shot, nullptr) << "no picture at " << path;
  ASSERT_EQ(GameStateManager::CurrentState(), GameState::Play);
  auto* enemies = world.scene().FindObjectOfType<EnemiesManager>(true);
  Camera* camera = Camera::Main(world);
  ASSERT_NE(enemies, nullptr);
  ASSERT_NE(camera, nullptr);
  const glm::vec2 screen(static_cast<float>(shot->width()), static_cast<float>(shot->height()));
  int working = 0;
  for (EnemyController* e : enemies->enemies) {
    Transform* t = e->transform()->Find("HUD");
    auto* hud = t != nullptr ? t->gameObject().GetComponent<HUDCharacter>() : nullptr;
    if (hud == nullptr || !hud->gfx->activeSelf() || hud->imgProcess->fillAmount < 0.2f) continue;
    const glm::vec3 s =
        camera->WorldToScreenPoint(hud->imgProcess->transform()->TransformPoint({-40, 0, 0}), screen);
    if (s.z <= 0 || s.x < 0 || s.y < 0 || s.x >= screen.x || s.y >= screen.y) continue;
    // Screen points count from the bottom, the picture's rows from the top.
    const std::uint32_t px =
        shot->GetPixel(static_cast<int>(s.x), shot->height() - 1 - static_cast<int>(s.y));
    EXPECT_GT(ColourLikeness(Rgb(px), glm::vec3(hud->imgProcess->color)), 0.8f)
        << e->gameObject()->name << "'s task bar";
    ++working;
  }
  EXPECT_GE(working, 2) << "crew members at work in the picture";
}

}  // namespace
}  // namespace lurk
