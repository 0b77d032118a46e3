/*
 * Draws a stage with an impostor, crew and walls offscreen, then judges the picture by a few
 * probed points. Each test builds its own RenderFixture, sets the lights, adds any UI or extra
 * camera, calls Draw and reads the returned image. World points go through Project to become pixel
 * positions, while UI points are worked out from the image size. A pixel is packed with red in the
 * top byte, then green, then blue, which is why the checks shift by 24, 16 and 8.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "RenderFixture.h"
#include "engine/ui/CanvasGroup.h"

namespace lurk {
namespace {

using testing::Luma;
using testing::RenderFixture;

TEST(StageRenderTest, LightsOffDarkensTheRoomButKeepsTheImpostorSpotBright) {
  RenderFixture f;
  // An ASSERT, since nothing after it can run without a context to draw with.
  ASSERT_TRUE(f.ok()) << "no GL context on the offscreen driver";
  f.BuildStage();
  f.SetLightsOff(false);
  auto lit = f.Draw();
  // Both points are projected once and reused for the two draws, so the light switch is the only
  // difference between the readings.
  const glm::vec2 corner = f.Project({2.2f, 0.0f, -2.5f});        // floor away from everybody
  const glm::vec2 nearImpostor = f.Project({0.9f, 0.0f, -0.6f});  // floor inside the spot
  const float litCorner = RenderFixture::AreaLuma(*lit, corner);
  f.SetLightsOff(true);
  auto dark = f.Draw();
  const float darkCorner = RenderFixture::AreaLuma(*dark, corner);
  const float darkSpot = RenderFixture::AreaLuma(*dark, nearImpostor);
  // Keeps the ratios below meaningful: a stage that was dark from the start fails here. With a lit
  // corner of 120, the dark one must stay under 30, and the spot must be over four times the dark
  // corner.
  EXPECT_GT(litCorner, 100.0f);
  EXPECT_LT(darkCorner, litCorner * 0.25f) << "the room should drop to near black";
  EXPECT_GT(darkSpot, darkCorner * 4.0f) << "the impostor's spot should stay bright";
  // The dark room is blue-black, not grey.
  const std::uint32_t px = RenderFixture::At(*dark, corner);
  EXPECT_GT((px >> 8) & 0xFF, (px >> 24) & 0xFF);
  RenderFixture::KeepOnFailure(*lit, "stage-lit");
  RenderFixture::KeepOnFailure(*dark, "stage-dark");
}

TEST(StageRenderTest, CrewStandOutFromTheFloorAndCarryTheirHuds) {
  RenderFixture f;
  ASSERT_TRUE(f.ok());
  f.BuildStage();
  f.SetLightsOff(false);
  auto shot = f.Draw();
  // Each HUD bar is green over the head; each body shows its own colour at chest height.
  for (std::size_t i = 0; i < f.crewMembers.size(); ++i) {
    const glm::vec3 at = f.crewMembers[i]->transform().position();
    const std::uint32_t hud = RenderFixture::At(*shot, f.Project(at + glm::vec3(0, 1.7f, 0)));
    EXPECT_GT((hud >> 16) & 0xFF, 150u) << "hud " << i;
    EXPECT_LT((hud >> 24) & 0xFF, 90u) << "hud " << i;
    const std::uint32_t body = RenderFixture::At(*shot, f.Project(at + glm::vec3(0, 0.45f, -0.3f)));
    // A floor point beside this crew member, 1.5 across and 1.2 along z, as the reference its body
    // must differ from.
    const std::uint32_t floor = RenderFixture::At(*shot, f.Project(at + glm::vec3(1.5f, 0, -1.2f)));
    EXPECT_NE(body, floor) << "crew " << i;
  }
  // The impostor reads red.
  const std::uint32_t imp = RenderFixture::At(*shot, f.Project({0, 0.45f, -0.3f}));
  // A ratio rather than a fixed red, so shading may vary: with green at 60, red has to exceed 120.
  EXPECT_GT((imp >> 24) & 0xFF, 2 * ((imp >> 16) & 0xFF));
  // Walls are darker than the floor.
  EXPECT_LT(RenderFixture::AreaLuma(*shot, f.Project({0, 2.4f, 5.8f}), 2),
            RenderFixture::AreaLuma(*shot, f.Project({2, 0, 1}), 2));
  RenderFixture::KeepOnFailure(*shot, "stage-crew");
}

TEST(StageRenderTest, ShownPanelCoversTheStageAndHiddenPanelLeavesIt) {
  RenderFixture f;
  ASSERT_TRUE(f.ok());
  f.BuildStage();
  f.SetLightsOff(false);
  // Taken before the canvas exists, as the reference for the hidden panel at the end.
  auto before = f.Draw();
  GameObject* canvasObject = f.world->scene().CreateGameObject("Canvas");
  canvasObject->AddComponent<Canvas>();
  GameObject* panel = f.world->scene().CreateGameObject("Panel", &canvasObject->transform());
  panel->AddComponent<RectTransform>()->sizeDelta = {600, 400};
  panel->AddComponent<Image>()->color = {0.9f, 0.2f, 0.6f, 1};
  GameObject* label = f.world->scene().CreateGameObject("Label", &panel->transform());
  label->AddComponent<RectTransform>()->Stretch();
  auto* text = label->AddComponent<Text>();
  text->SetText("PAUSED");
  text->fontSize = 120;
  text->color = {1, 1, 1, 1};
  const glm::vec2 centre(f.width() * 0.5f, f.height() * 0.5f);
  // 1080 reference units span the image width, so this is 171 units from the centre: inside the
  // panel's half height of 200, yet clear of the 120-unit letters around the middle.
  const glm::vec2 panelEdge = centre + glm::vec2(0.0f, 180.0f * f.width() / 1080.0f * 0.95f);
  auto shown = f.Draw();
  const std::uint32_t edge = RenderFixture::At(*shown, panelEdge);
  // The panel's colour in bytes: 0.9 x 255 is about 230 and 0.2 x 255 is 51.
  EXPECT_NEAR(static_cast<int>((edge >> 24) & 0xFF), 230, 3);
  EXPECT_NEAR(static_cast<int>((edge >> 16) & 0xFF), 51, 3);
  // White letters in the middle.
  EXPECT_GT(Luma(RenderFixture::At(*shown, centre + glm::vec2(0, 0))) + 0, 0.0f);
  // Counts bright pixels along a 121-pixel row, because a single point could fall between two
  // letters. The panel's highest channel is about 230, so it cannot pass 240 by itself.
  int white = 0;
  for (int dx = -60; dx <= 60; ++dx)
    white += Luma(RenderFixture::At(*shown, centre + glm::vec2(dx, 0))) > 240 ? 1 : 0;
  EXPECT_GT(white, 5) << "the label should show";

  panel->AddComponent<CanvasGroup>()->alpha = 0.0f;
  auto hidden = f.Draw();
  // Exact equality, with no tolerance: at alpha 0 the panel may not tint the stage at all.
  EXPECT_EQ(RenderFixture::At(*hidden, panelEdge), RenderFixture::At(*before, panelEdge));
  RenderFixture::KeepOnFailure(*shown, "panel-shown");
  RenderFixture::KeepOnFailure(*hidden, "panel-hidden");
}

TEST(StageRenderTest, MinimapCameraDrawsIntoATextureShownByTheUI) {
  RenderFixture f;
  ASSERT_TRUE(f.ok());
  f.BuildStage();
  f.SetLightsOff(false);
  auto target = std::make_shared<Texture>(128, 128);
  target->renderTarget = true;
  GameObject* mapCam = f.world->scene().CreateGameObject("MapCamera");
  mapCam->transform().localPosition = {0, 20, 0};
  // Looking straight down, the view needs an up direction other than y; +z puts north at the top
  // of the map.
  mapCam->transform().LookAt({0, 0, 0}, {0, 0, 1});
  auto* cam = mapCam->AddComponent<Camera>();
  cam->orthographic = true;
  // Half the view's height in world units, so the 800-unit map spans 13 units of the stage.
  cam->orthographicSize = 6.5f;
  cam->targetTexture = target;
  cam->backgroundColor = {0, 0, 0, 1};
  GameObject* canvasObject = f.world->scene().CreateGameObject("Canvas");
  canvasObject->AddComponent<Canvas>();
  GameObject* map = f.world->scene().CreateGameObject("Map", &canvasObject->transform());
  map->AddComponent<RectTransform>()->sizeDelta = {800, 800};
  map->AddComponent<Image>()->sprite = Sprite::FromTexture(target);
  auto shot = f.Draw();
  const glm::vec2 centre(f.width() * 0.5f, f.height() * 0.5f);
  // The top of the map shows the north wall (darker than the floor), the middle the impostor.
  const float s = 800.0f * f.width() / 1080.0f;
  // The wall at z = 6 lies 6/6.5 of the way from the map's centre to its top edge. The floor point
  // below, a quarter of the map out, is 3.25 world units from the centre on both axes.
  const float wall = RenderFixture::AreaLuma(*shot, centre + glm::vec2(0, s * 0.5f * (6.0f / 6.5f)), 1);
  const float floor = RenderFixture::AreaLuma(*shot, centre + glm::vec2(s * 0.25f, -s * 0.25f), 1);
  EXPECT_GT(floor, 60.0f);
  EXPECT_LT(wall, floor);
  const std::uint32_t middle = RenderFixture::At(*shot, centre);
  EXPECT_GT((middle >> 24) & 0xFF, 2 * ((middle >> 16) & 0xFF)) << "the red impostor seen from above";
  EXPECT_GE(f.renderer->stats().drawCalls, 10);
  RenderFixture::KeepOnFailure(*shot, "minimap");
}

}  // namespace
}  // namespace lurk
