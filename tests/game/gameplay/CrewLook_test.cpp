// What a player sees of the crew: a living member in its colour with its task bar over the head,
// and the three kinds of body, each unmistakable against the floor and against the living.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/RenderFixture.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameStateManager.h"
#include "game/gameplay/CrewTemplates.h"
#include "game/gameplay/EnemyController.h"
#include "game/gameplay/WorkingFiniteState.h"

namespace lurk::testing {
namespace {

TEST(CrewLookTest, TheLivingWearTheirColourAndBodiesLieInTheirStains) {
  RenderFixture f;
  ASSERT_TRUE(f.ok());
  f.BuildStage(0);
  f.SetLightsOff(false);
  Scene& scene = f.world->scene();
  scene.CreateGameObject("GameStateManager")->AddComponent<GameStateManager>();
  // The fixture's camera carries the gameplay camera's tag the HUDs turn with.

  auto make = [&](glm::vec3 at, int look) {
    GameObject* go =
        CrewTemplates::Build(scene, nullptr, CrewTemplates::Looks()[static_cast<std::size_t>(look)]);
    go->SetActive(true);
    auto* e = go->GetComponent<EnemyController>();
    e->Init(at);
    return e;
  };
  EnemyController* alive = make({-3, 0, 2}, 7);  // red
  alive->fsm.Initialize(std::make_shared<WorkingFiniteState>(alive, &alive->fsm, 2.0f, WorkType::FIX));
  EnemyController* cut = make({3, 0, 2}, 1);
  EnemyController* shot = make({-3, 0, -2.5f}, 1);
  EnemyController* blown = make({3, 0, -2.5f}, 1);
  make({0, 0, 2}, 1);  // alive in the same colour as the three bodies
  f.world->Step();
  cut->DoHit(AttackType::Knife);
  shot->DoHit(AttackType::Pistol);
  blown->DoHit(AttackType::Bazooka);
  f.world->StepSeconds(1.5f);  // the shot ones have fallen; the task is three quarters done
  auto picture = f.Draw();

  const std::uint32_t chest = RenderFixture::At(*picture, f.Project({-3, 0.55f, 1.6f}));
  EXPECT_GT((chest >> 24) & 0xFF, 2 * ((chest >> 16) & 0xFF)) << "the living member reads red";
  const std::uint32_t mate = RenderFixture::At(*picture, f.Project({0, 0.55f, 1.6f}));
  EXPECT_GT((mate >> 16) & 0xFF, 2 * ((mate >> 24) & 0xFF))
      << "a living member stays green beside its cut, shot and charred look-mates";
  // The task bar over the head: short tasks are red.
  Transform& hud = *alive->transform()->Find("HUD");
  const std::uint32_t bar = RenderFixture::At(*picture, f.Project(hud.TransformPoint({0, 22, 0})));
  EXPECT_GT((bar >> 24) & 0xFF, 150u);
  // A body cut in two lies in a dark red stain; shot bodies lie in a dark scorch.
  // Around the cut body, the halves lie in a dark red pool.
  int red = 0;
  for (int i = 0; i < 8; ++i) {
    const float a = 0.785398f * static_cast<float>(i);
    const std::uint32_t px = RenderFixture::At(
        *picture, f.Project({3.0f + 0.45f * std::sin(a), 0.02f, 2.0f + 0.45f * std::cos(a)}));
    if (((px >> 24) & 0xFF) > 2 * ((px >> 8) & 0xFF)) ++red;
  }
  EXPECT_GE(red, 3) << "points of the stain around the cut body";
  const float floorLuma = RenderFixture::AreaLuma(*picture, f.Project({0, 0, -4.5f}), 2);
  for (float x : {-3.5f, 3.7f}) {
    EXPECT_LT(RenderFixture::AreaLuma(*picture, f.Project({x, 0.02f, -2.5f}), 1), floorLuma * 0.5f)
        << "scorch at " << x;
  }
  RenderFixture::KeepOnFailure(*picture, "crew-look");
}

}  // namespace
}  // namespace lurk::testing
