// The automatic render scale against frame-time models of a device: it finds the sharpest level
// that holds the budget, stays there (no flicker), ignores hitches, and a fixed scale never moves.
#include "engine/render/RenderScale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "RenderFixture.h"
#include "engine/ui/Image.h"

namespace lurk {
namespace {

constexpr float kBudget = 1.0f / 60.0f;

struct Outcome {
  int changes = 0;
  int changesLate = 0;  // in the second half
  float scale = 1.0f;
};

// `seconds` of frames, each costing `cost(scale)`.
Outcome Play(RenderScale& rs, float seconds, const std::function<float(float)>& cost) {
  Outcome run;
  for (float t = 0.0f; t < seconds;) {
    const float dt = cost(rs.scale());
    t += dt;
    if (rs.Note(dt, kBudget)) {
      ++run.changes;
      if (t > seconds * 0.5f) ++run.changesLate;
    }
  }
  run.scale = rs.scale();
  return run;
}

TEST(RenderScaleTest, SettlesOnTheSharpestLevelThatHoldsTheBudgetAndStaysThere) {
  struct Case {
    const char* device;
    float fixedMs, pixelMs;  // a frame costs fixed + pixels x scale^2
    float expected;
  };
  const Case cases[] = {
      {"fast GPU", 4.0f, 6.0f, 1.0f},
      {"software GL at phone size", 6.0f, 56.0f, 0.5f},  // 62 ms at full size: as low as it goes
      {"mid GPU", 4.0f, 22.0f, 0.85f},                   // 26 ms at full size, 19.9 at 0.85
      {"weak GPU", 4.0f, 30.0f, 0.7f},                   // 34, 25.7 at 0.85, 18.7 at 0.7
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    RenderScale rs;
    const auto cost = [&](float s) { return (c.fixedMs + c.pixelMs * s * s) / 1000.0f; };
    const Outcome run = Play(rs, 120.0f, cost);
    EXPECT_FLOAT_EQ(run.scale, c.expected);
    EXPECT_EQ(run.changesLate, 0) << "no flicker once settled";
  }
}

TEST(RenderScaleTest, AStepUpThatFailsWaitsLongerEachTime) {
  // The estimate promises the level above fits, but it does not (its cost is not in the pixels): it
  // is tried ever more rarely, then no more.
  RenderScale rs;
  const auto cost = [](float s) { return s > 0.9f ? 0.030f : 0.008f; };
  const Outcome run = Play(rs, 240.0f, cost);
  EXPECT_FLOAT_EQ(run.scale, 0.85f);
  EXPECT_LE(run.changes, 1 + 2 * 4) << "down, then four tries at most";
  EXPECT_EQ(run.changesLate, 0);
}

TEST(RenderScaleTest, FramesPacedToTheBudgetClimbBackAfterASlowStart) {
  // A browser: frames come at the animation-frame rate whatever they cost below it; the first
  // seconds (shaders compiling, the stage loading) are slow.
  RenderScale rs;
  float clock = 0.0f;
  const Outcome run = Play(rs, 120.0f, [&](float s) {
    const float cost = clock < 3.0f ? 0.1f : std::max(kBudget, 0.004f + 0.010f * s * s);
    clock += cost;
    return cost;
  });
  EXPECT_FLOAT_EQ(run.scale, 1.0f) << "back at full size";
  EXPECT_EQ(run.changesLate, 0);
}

TEST(RenderScaleTest, HitchesAndAFixedScaleLeaveItAlone) {
  RenderScale rs;
  // Fast frames with a stage load (0.4 s) every few seconds.
  int frame = 0;
  const Outcome hitched = Play(rs, 30.0f, [&](float) { return ++frame % 200 == 0 ? 0.4f : 0.008f; });
  EXPECT_EQ(hitched.changes, 0);
  RenderScale fixed;
  fixed.Fix(0.7f);
  EXPECT_FALSE(fixed.automatic());
  EXPECT_EQ(Play(fixed, 10.0f, [](float) { return 0.1f; }).changes, 0);
  EXPECT_FLOAT_EQ(fixed.scale(), 0.7f);
  fixed.Fix(0.1f);
  EXPECT_FLOAT_EQ(fixed.scale(), RenderScale::kMin);
  fixed.Fix(0.0f);
  EXPECT_TRUE(fixed.automatic());
}

// Below a scale of 1 the stage is drawn smaller and scaled up to the window; the interface over it
// keeps the window's own resolution (its edges stay sharp).
TEST(RenderScaleTest, TheWorldIsDrawnSmallerAndScaledUpWhileTheInterfaceStaysSharp) {
  testing::RenderFixture f;
  ASSERT_TRUE(f.ok()) << "no GL context on the offscreen driver";
  f.BuildStage();
  GameObject* canvas = f.world->scene().CreateGameObject("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* panel = f.world->scene().CreateGameObject("Panel", &canvas->transform());
  panel->AddComponent<RectTransform>()->sizeDelta = {600, 400};
  panel->AddComponent<Image>()->color = {0.9f, 0.2f, 0.6f, 1};
  // (Points away from the panel in the middle of the screen.)
  const glm::vec2 floor = f.Project({1.5f, 0.0f, -4.5f});
  const glm::vec2 body = f.Project(f.crewMembers[0]->transform().position() + glm::vec3(0, 0.45f, -0.3f));
  // The first pixel inside the panel's left edge (600 of 1080 reference units wide, in the middle).
  const glm::vec2 inside(f.width() * 0.5f - 300.0f * f.width() / 1080.0f + 0.5f, f.height() * 0.5f);
  auto full = f.Draw();
  EXPECT_FLOAT_EQ(f.renderer->stats().renderScale, 1.0f);
  f.renderer->renderScale().Fix(0.5f);
  auto half = f.Draw();
  EXPECT_FLOAT_EQ(f.renderer->stats().renderScale, 0.5f);
  EXPECT_NEAR(testing::RenderFixture::AreaLuma(*half, floor), testing::RenderFixture::AreaLuma(*full, floor),
              8.0f)
      << "the same stage, only softer";
  const std::uint32_t blue = testing::RenderFixture::At(*half, body);
  EXPECT_GT((blue >> 8) & 0xFF, ((blue >> 24) & 0xFF) + 60) << "the crew member where it was";
  for (const auto& shot : {full, half}) {
    const std::uint32_t px = testing::RenderFixture::At(*shot, inside);
    EXPECT_NEAR(static_cast<int>((px >> 24) & 0xFF), 230, 3);
    EXPECT_NEAR(static_cast<int>((px >> 16) & 0xFF), 51, 3);
  }
  testing::RenderFixture::KeepOnFailure(*half, "render-scale-half");
}

}  // namespace
}  // namespace lurk
