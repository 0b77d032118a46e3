// What a player sees of the lights-off item and the impostor's weapons, drawn by the real renderer
// on SDL's offscreen driver.
#include <gtest/gtest.h>

#include <vector>

#include "../../engine/render/RenderFixture.h"
#include "CharacterFixture.h"
#include "engine/render/Camera.h"
#include "game/gameplay/CameraController.h"
#include "game/gameplay/CameraRigTemplate.h"
#include "game/gameplay/ImpostorTemplate.h"
#include "game/gameplay/LightManager.h"
#include "game/gameplay/LightRigTemplate.h"
#include "game/gameplay/PlayerController.h"
#include "game/look/FigureParts.h"

namespace lurk {
namespace {

using testing::RenderFixture;

// The scene both tests photograph: a floor, a back wall, the impostor with its camera rig, the
// light rig and three crew members in a row. It builds into the world of the RenderFixture it is
// given and keeps a reference to it, so the fixture has to outlive it.
struct LookedAtStage {
  explicit LookedAtStage(RenderFixture& f) : f(f) {
    f.Object("Floor", ProceduralMesh::Box({12, 0.2f, 12}), {0.62f, 0.66f, 0.72f, 1}, {0, -0.1f, 0});
    f.Object("WallN", ProceduralMesh::Box({12, 2.5f, 0.4f}), {0.25f, 0.28f, 0.36f, 1}, {0, 1.25f, 6});
    Scene& scene = f.world->scene();
    player = ImpostorTemplate::Build(scene);
    player->transform()->SetLocalEulerAngles({0, 180, 0});  // facing the camera, as after a reset
    rig = CameraRigTemplate::Build(scene, player->gameObject());
    // The main camera is looked up after the rig has been built, and the fixture then draws
    // through it.
    f.camera = Camera::Main(*f.world);
    // Four crew lamps for three crew members, so one slot stays without an owner.
    lights = LightRigTemplate::Build(scene, player->gameObject(), 4);
    for (int i = 0; i < 3; ++i) {
      GameObject* root = scene.CreateGameObject("Crew");
      // The crew stand at x = -3.5, 0 and 3.5, all at z = 3, between the impostor and the back
      // wall.
      root->transform().localPosition = {-3.5f + 3.5f * static_cast<float>(i), 0, 3.0f};
      GameObject* model = scene.CreateGameObject("Model", &root->transform());
      model->AddComponent<Animator>(CrewAnimatorController());
      model->AddComponent<MeshRenderer>(FigureParts::Crew({0.2f, 0.5f, 0.95f, 1}, {1.0f, 0.95f, 0.7f, 1.0f}),
                                        Material::Make({1, 1, 1, 1}));
      crew.push_back(root->AddComponent<testing::TestCharacter>());
    }
    // The lamps are handed out from the finished list, so this has to follow the loop.
    lights->DoInit(crew);
    f.world->StepFrames(2);
  }
  RenderFixture& f;
  PlayerController* player = nullptr;
  CameraController* rig = nullptr;
  LightManager* lights = nullptr;
  std::vector<testing::TestCharacter*> crew;
};

TEST(StageLookRenderTest, LightsOffReadsAtAGlanceDarkRoomBrightImpostorGlowOverTheCrew) {
  RenderFixture f;
  if (!f.ok()) GTEST_SKIP() << "no GL context on the offscreen driver";
  LookedAtStage stage(f);
  auto lit = f.Draw();
  // World points are projected to pixels once and reused for all three pictures, so each
  // comparison looks at the same spot on the screen.
  const glm::vec2 corner = f.Project({2.2f, 0.0f, -2.5f});
  const glm::vec2 besideImpostor = f.Project({0.9f, 0.0f, -0.6f});
  const glm::vec2 crewHead = f.Project(stage.crew[0]->transform()->position() + glm::vec3(0, 1.05f, 0));
  const float litCorner = RenderFixture::AreaLuma(*lit, corner);

  stage.lights->DoActive();
  auto dark = f.Draw();
  const float darkCorner = RenderFixture::AreaLuma(*dark, corner);
  EXPECT_GT(litCorner, 100.0f);
  // Brightness is compared with the same spot in the lit picture, not with a fixed value: if the
  // corner measured 160 with the lights on, it must fall below 40.
  EXPECT_LT(darkCorner, litCorner * 0.25f) << "the room drops to near black";
  EXPECT_GT(RenderFixture::AreaLuma(*dark, besideImpostor), darkCorner * 4.0f)
      << "a bright spot on the impostor";
  EXPECT_GT(RenderFixture::AreaLuma(*dark, crewHead, 2), darkCorner * 2.0f)
      << "a small light over each crew member";
  // Blue sits in bits 8 to 15 of the pixel and red in bits 24 to 31. A pixel of 0x101828FF passes,
  // with blue 40 over red 16; a neutral grey has both equal and fails.
  const std::uint32_t px = RenderFixture::At(*dark, corner);
  EXPECT_GT((px >> 8) & 0xFF, (px >> 24) & 0xFF) << "blue-black, not grey";

  stage.lights->DoReset();
  auto back = f.Draw();
  EXPECT_NEAR(RenderFixture::AreaLuma(*back, corner), litCorner, 2.0f);
  RenderFixture::KeepOnFailure(*lit, "lights-on");
  RenderFixture::KeepOnFailure(*dark, "lights-off");
}

TEST(StageLookRenderTest, EveryOutfitHatAndWeaponShowsOnTheImpostor) {
  RenderFixture f;
  if (!f.ok()) GTEST_SKIP() << "no GL context on the offscreen driver";
  LookedAtStage stage(f);
  auto* parts = stage.player->GetComponent<ImpostorParts>();
  ASSERT_NE(parts, nullptr);
  // The reference picture, taken while no part is switched on yet; each part is later compared
  // with it.
  auto bare = f.Draw();
  std::vector<GameObject*> all = parts->weapons;
  all.insert(all.end(), parts->outfits.begin(), parts->outfits.end());
  for (GameObject* hat : parts->hats) {
    if (hat->name != "none") all.push_back(hat);  // "none" is the bare head
  }
  for (GameObject* weapon : all) {
    SCOPED_TRACE(weapon->name);
    // A part is on for its own picture only. Left on, it would also change the pictures after it,
    // and a part that does not show could pass on the pixels of another.
    weapon->SetActive(true);
    auto shot = f.Draw();
    weapon->SetActive(false);
    // Counts the pixels that differ at all from the bare picture; at least 13 are needed.
    int changed = 0;
    for (int y = 0; y < shot->height(); ++y) {
      for (int x = 0; x < shot->width(); ++x) changed += shot->GetPixel(x, y) != bare->GetPixel(x, y) ? 1 : 0;
    }
    EXPECT_GT(changed, 12) << "the part should show on screen";
    RenderFixture::KeepOnFailure(*shot, "part-" + weapon->name);
  }
}

}  // namespace
}  // namespace lurk
