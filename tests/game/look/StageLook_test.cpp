#include "game/look/StageLook.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/RenderFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/ProceduralSprites.h"
#include "game/gameplay/StageLoader.h"
#include "game/look/FadingParts.h"
#include "game/look/FigureParts.h"
#include "game/look/HudLook.h"
#include "game/look/WallFader.h"
#include "game/look/WorkMarkDecals.h"

namespace lurk {
namespace {

using testing::Luma;
using testing::RenderFixture;

// A character's figure in `body`, standing where the object stands.
void Figure(GameObject& go, glm::vec4 body) {
  go.AddComponent<MeshRenderer>(FigureParts::Crew(body, {1.0f, 0.95f, 0.7f, 1.0f}),
                                Material::Make(glm::vec4(1.0f)))
      ->blobShadow = true;
}

// The small test stage, dressed, with the impostor at the first spawn point and two crew with
// HUDs at the others, seen by the gameplay camera.
struct DressedStage {
  explicit DressedStage(RenderFixture& f) {
    StageLoadResult r = StageLoader::LoadFile(
        f.world->scene(), std::string(LURK_SOURCE_DIR) + "/assets/stages/Test_Small.json");
    root = r.root;
    if (root == nullptr) return;
    root->SetActive(true);
    meshes = StageLook::Dress(*root);
    GameObject* cam = f.world->scene().CreateGameObject("GameCamera");
    cam->tag = "MainCamera";
    cam->transform().localPosition = {0, 12, -9.5f};
    cam->transform().LookAt({0, 0, 0.3f});
    f.camera = cam->AddComponent<Camera>();
    f.camera->fieldOfView = 50;
    f.sun = f.AddLight("Sun", LightType::Directional, {0, 10, 0}, {1, 0.97f, 0.92f}, 0.9f, 0)
                ->GetComponent<Light>();
    f.sun->transform()->LookAt(glm::vec3(0.3f, 9, 0.4f));
    f.impostor = f.world->scene().CreateGameObject("Impostor");
    f.impostor->transform().localPosition = {0, 0, -3.5f};
    f.impostor->transform().LookAt({0, 0, 0});
    Figure(*f.impostor, {0.85f, 0.12f, 0.15f, 1});
    f.impostorSpot = f.AddLight("Spot", LightType::Spot, {0, 4, -3.5f}, {1.0f, 0.8f, 0.55f}, 0.0f, 8)
                         ->GetComponent<Light>();
    f.impostorSpot->spotAngle = 55;
    f.impostorSpot->transform()->LookAt({0, 0, -3.5f}, {0, 0, 1});
    const glm::vec3 crewAt[] = {{-4, 0, 3}, {4, 0, 3}};
    const glm::vec4 colours[] = {{0.2f, 0.5f, 0.95f, 1}, {0.25f, 0.8f, 0.3f, 1}};
    for (int i = 0; i < 2; ++i) {
      GameObject* c = f.world->scene().CreateGameObject("Crew" + std::to_string(i));
      c->transform().localPosition = crewAt[i];
      c->transform().LookAt({0, 0, -3.5f});
      Figure(*c, colours[i]);
      f.crewMembers.push_back(c);
      f.crewLights.push_back(f.AddLight("CrewLight", LightType::Point, crewAt[i] + glm::vec3(0, 1.4f, 0),
                                        {0.6f, 0.75f, 1.0f}, 0, 3)
                                 ->GetComponent<Light>());
      HudParts hud = HudLook::Build(*c);
      hud.imgProcess->fillAmount = 0.35f + 0.4f * static_cast<float>(i);
      hud.imgProcess->color = i == 0 ? glm::vec4(1, 0, 0, 1) : glm::vec4(0, 1, 0, 1);
      hud.btnAttack->gameObject()->SetActive(i == 1);
      huds.push_back(hud);
    }
  }
  GameObject* root = nullptr;
  int meshes = 0;
  std::vector<HudParts> huds;
};

TEST(StageLookTest, DressedStageShowsRoomCrewAndLightsOff) {
  RenderFixture f;
  ASSERT_TRUE(f.ok());
  DressedStage s(f);
  ASSERT_NE(s.root, nullptr);
  EXPECT_GE(s.meshes, 1 + 4 + 1 + 2 + 1) << "floor, walls, obstacle, props, the work marks in one mesh";
  f.SetLightsOff(false);
  auto lit = f.Draw();
  const float floor = RenderFixture::AreaLuma(*lit, f.Project({-2.5f, 0, -1.0f}));
  const float wall = RenderFixture::AreaLuma(*lit, f.Project({0, 2.2f, 5.0f}), 1);  // below the trim
  EXPECT_GT(floor, 100.0f);
  EXPECT_LT(wall, floor * 0.6f) << "walls clearly darker than the floor";
  // A work point far from the impostor is a quiet decal, barely off the floor; it comes up when
  // the impostor walks near it.
  const glm::vec3 work(1.5f, 0.02f, 3.5f);
  const float quiet = RenderFixture::AreaLuma(*lit, f.Project(work + glm::vec3(0.47f, 0, 0)), 1);
  EXPECT_NEAR(quiet, RenderFixture::AreaLuma(*lit, f.Project(work + glm::vec3(0.9f, 0, 0)), 1), 20.0f)
      << "a far work point does not outshout the floor";
  auto* decals = s.root->GetComponentInChildren<WorkMarkDecals>();
  ASSERT_NE(decals, nullptr);
  decals->watcher = &f.impostor->transform();
  f.impostor->transform().localPosition = work + glm::vec3(-1.5f, 0, -0.5f);
  decals->LateUpdate();
  auto nearShot = f.Draw();
  const std::uint32_t ring = RenderFixture::At(*nearShot, f.Project(work + glm::vec3(0.47f, 0, 0)));
  EXPECT_GT((ring >> 24) & 0xFF, ((ring >> 8) & 0xFF) + 40u) << "a near work point shows warm";
  f.impostor->transform().localPosition = {0, 0, -3.5f};
  // Beyond the rooms lies the deep ground: neither the empty background nor floor-bright.
  const float ground = RenderFixture::AreaLuma(*lit, f.Project({0.0f, -0.35f, 16.0f}));
  const float background = testing::Luma(0x0F1220FFu);  // the camera's clear colour
  EXPECT_GT(ground, background + 5.0f) << "the ground around the rooms";
  EXPECT_LT(ground, floor * 0.5f);
  f.SetLightsOff(true);
  auto dark = f.Draw();
  EXPECT_LT(RenderFixture::AreaLuma(*dark, f.Project({0.0f, -0.35f, 16.0f})), ground * 0.6f);
  EXPECT_LT(RenderFixture::AreaLuma(*dark, f.Project({-2.5f, 0, -1.0f})), floor * 0.25f);
  EXPECT_GT(RenderFixture::AreaLuma(*dark, f.Project({0.9f, 0, -2.6f})), 60.0f) << "the impostor's spot";
  // The second HUD's green bar is three quarters full: green left of its middle, dark at its end.
  const glm::vec3 bar =
      f.crewMembers[1]->transform().position() + glm::vec3(0, 1.75f, 0) + f.camera->transform()->up() * -0.3f;
  const glm::vec3 right = f.camera->transform()->right();
  const std::uint32_t filled = RenderFixture::At(*lit, f.Project(bar - right * 0.2f));
  const std::uint32_t empty = RenderFixture::At(*lit, f.Project(bar + right * 0.5f));
  EXPECT_GT((filled >> 16) & 0xFF, 180u);
  EXPECT_LT(Luma(empty), 60.0f);
  RenderFixture::KeepOnFailure(*lit, "dressed-lit");
  RenderFixture::KeepOnFailure(*dark, "dressed-dark");
  RenderFixture::KeepOnFailure(*nearShot, "dressed-near-work");
}

// What stands still is merged by kind: the stage costs a few draw calls, and the wall between the
// camera and the impostor still fades alone, showing the impostor behind it.
TEST(StageLookTest, TheStageDrawsInAFewCallsAndOnlyTheWallInTheWayFades) {
  RenderFixture f;
  ASSERT_TRUE(f.ok());
  DressedStage s(f);
  ASSERT_NE(s.root, nullptr);
  std::vector<MeshRenderer*> renderers;
  s.root->GetComponentsInChildren<MeshRenderer>(renderers, true);
  const auto drawn = std::count_if(renderers.begin(), renderers.end(), [](const MeshRenderer* r) {
    return r->mesh && !r->mesh->indices.empty();
  });
  EXPECT_LE(drawn, 4) << "blocks, floors, the ground around them, work marks";
  auto* fader = f.world->scene().CreateGameObject("Fader")->AddComponent<WallFader>();
  fader->camera = f.camera;
  ASSERT_EQ(fader->TakeStage(*s.root), 4 + 1 + 3) << "walls, the obstacle, the props' blocks";
  // Just inside the near wall: seen from above and behind, the wall hides the impostor.
  f.impostor->transform().localPosition = {0, 0, -4.6f};
  const glm::vec2 body = f.Project({0, 0.5f, -4.6f});
  auto hidden = f.Draw();
  fader->target = &f.impostor->transform();
  for (int i = 0; i < 30; ++i) f.Draw();  // half a second of fading
  auto shown = f.Draw();
  const auto* parts = s.root->GetComponentInChildren<FadingParts>();
  ASSERT_NE(parts, nullptr);
  for (std::size_t i = 0; i < parts->owners.size(); ++i) {
    SCOPED_TRACE(parts->owners[i]->name);
    EXPECT_NEAR(parts->alpha[i], parts->owners[i]->name == "Wall_0" ? WallFader::kFadedAlpha : 1.0f, 1e-3f);
  }
  const auto red = [](std::uint32_t px) {
    return static_cast<int>((px >> 24) & 0xFF) - static_cast<int>((px >> 16) & 0xFF);
  };
  EXPECT_LT(red(RenderFixture::At(*hidden, body)), 30) << "behind the solid wall";
  EXPECT_GT(red(RenderFixture::At(*shown, body)), 60) << "seen through the faded wall";
  // Walls that move are followed: the wall itself, or the whole stage under it.
  const auto wallAlpha = [&] {
    for (std::size_t i = 0; i < parts->owners.size(); ++i) {
      if (parts->owners[i]->name == "Wall_0") return parts->alpha[i];
    }
    return -1.0f;
  };
  Transform* wall = s.root->transform().Find("Geometry/Wall_0");
  ASSERT_NE(wall, nullptr);
  const glm::vec3 wallAt = wall->localPosition;
  wall->localPosition += glm::vec3(40, 0, 0);
  for (int i = 0; i < 30; ++i) f.Draw();
  EXPECT_NEAR(wallAlpha(), 1.0f, 1e-3f) << "moved out of the way";
  wall->localPosition = wallAt;
  for (int i = 0; i < 30; ++i) f.Draw();
  EXPECT_NEAR(wallAlpha(), WallFader::kFadedAlpha, 1e-3f) << "back in the way";
  s.root->transform().localPosition += glm::vec3(40, 0, 0);
  for (int i = 0; i < 30; ++i) f.Draw();
  EXPECT_NEAR(wallAlpha(), 1.0f, 1e-3f) << "the stage moved away under the impostor";
  RenderFixture::KeepOnFailure(*hidden, "faded-wall-before");
  RenderFixture::KeepOnFailure(*shown, "faded-wall-after");
}

// Every theme reads as its own place: walls clearly darker than its floor, props that stand out from
// the floor, and a floor colour no other theme shares.
TEST(StageLookTest, EveryThemeHasDarkWallsAndAFloorOfItsOwn) {
  const auto luma = [](glm::vec4 c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; };
  // How far a colour is from grey: the crew's colours and the sight overlay must read on the floor.
  const auto saturation = [](glm::vec3 c) {
    const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    return hi > 0.0f ? (hi - lo) / hi : 0.0f;
  };
  int count = 0;
  const StageTheme* themes = StageThemes(count);
  ASSERT_GE(count, 6);
  for (int i = 0; i < count; ++i) {
    const StagePalette& p = themes[i].palette;
    SCOPED_TRACE(themes[i].name);
    EXPECT_LT(luma(p.wall), luma(p.floor) * 0.6f);
    EXPECT_GT(glm::length(glm::vec3(p.trim - p.wall)), 0.3f) << "the trim shows on the wall";
    EXPECT_GT(glm::length(glm::vec3(p.prop - p.floor)), 0.15f) << "props stand out from the floor";
    EXPECT_LT(saturation(glm::vec3(p.floor)), 0.2f) << "a calm floor";
    EXPECT_LT(saturation(glm::vec3(p.floor) * (p.sun + p.ambient)), 0.3f)
        << "a calm floor in the stage's light";
    EXPECT_EQ(FindStageTheme(themes[i].name), &themes[i]);
    for (int k = 0; k < i; ++k) {
      EXPECT_GT(glm::length(glm::vec3(p.floor - themes[k].palette.floor)), 0.1f) << "like " << themes[k].name;
    }
  }
  EXPECT_EQ(FindStageTheme("moon"), nullptr);
}

}  // namespace
}  // namespace lurk
