// The follow camera over a played stage: it keeps its view within the stage's floors (plus a
// strip of the outside) wherever the impostor walks, and fades the walls that would hide the
// impostor, each wall on its own.
#include <gtest/gtest.h>

#include "engine/app/World.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/object/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/ui/UISystem.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameStateManager.h"
#include "game/gameplay/CameraBounds.h"
#include "game/gameplay/CameraController.h"
#include "game/gameplay/CameraRigTemplate.h"
#include "game/gameplay/StageConfig.h"
#include "game/look/WallFader.h"

namespace lurk {
namespace {

class CameraFramingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.scene().CreateGameObject("GameStateManager")->AddComponent<GameStateManager>();
    player = world.scene().CreateGameObject("Player");
    UISystem::For(world).SetScreenSize(screen);
  }

  // A stage root as the loader makes it: one floor of `size` (x, z) round the origin.
  GameObject* Stage(glm::vec2 size) {
    GameObject* root = world.scene().CreateGameObject("Stage");
    root->AddComponent<StageConfig>();
    geometry = world.scene().CreateGameObject("Geometry", &root->transform());
    GameObject* floor = world.scene().CreateGameObject("Floor_0", &geometry->transform());
    floor->AddComponent<NavMeshSource>()->size = {size.x, 0.1f, size.y};
    return root;
  }
  GameObject* Wall(glm::vec3 base, glm::vec3 size, const MaterialPtr& look) {
    GameObject* w = world.scene().CreateGameObject("Wall", &geometry->transform());
    w->transform().localPosition = base + glm::vec3(0, size.y * 0.5f, 0);
    w->AddComponent<BoxCollider>()->size = size;
    w->AddComponent<MeshRenderer>(ProceduralMesh::Box(size), look);
    return w;
  }
  void Enter(GameState state) { GameStateManager::SetCurrentState(state); }
  void WalkTheCorners(glm::vec2 size);
  // The ground under a screen point.
  glm::vec3 Ground(glm::vec2 px) const {
    const Ray r = camera->ScreenPointToRay(px, screen);
    return r.origin + r.direction * (-r.origin.y / r.direction.y);
  }

  World world;
  GameObject* player = nullptr;
  GameObject* geometry = nullptr;
  Camera* camera = nullptr;
  const glm::vec2 screen{540.0f, 960.0f};
};

// The impostor at the stage's centre and at its four corners: the view's near edge, sides and far
// edge keep within the strip (or, narrower than the view, the stage is centred), and the
// impostor stays on screen below the top strip.
void CameraFramingTest::WalkTheCorners(glm::vec2 size) {
  const float strip = CameraBounds::kOutsideStrip + 0.05f;
  Stage(size);
  CameraRigTemplate::Build(world.scene(), player);
  camera = Camera::Main(world);
  Enter(GameState::Ready);
  Enter(GameState::Play);
  const glm::vec2 half = size * 0.5f;
  // The walls round the floor and the impostor's own width keep it a metre inside the corners.
  const glm::vec2 in = half - glm::vec2(1.0f);
  for (const glm::vec2 at : {glm::vec2(0, 0), glm::vec2(-in.x, -in.y), glm::vec2(in.x, in.y),
                             glm::vec2(-in.x, in.y), glm::vec2(in.x, -in.y)}) {
    SCOPED_TRACE(testing::Message() << "impostor at " << at.x << ", " << at.y);
    player->transform().localPosition = {at.x, 0, at.y};
    world.Step();
    const glm::vec3 bottom = Ground({screen.x * 0.5f, 0});
    const glm::vec3 left = Ground({0, screen.y * CameraBounds::kSideRow});
    // The view's right side is where the item buttons begin.
    const glm::vec3 right = Ground({screen.x * CameraBounds::kItemColumn, screen.y * CameraBounds::kSideRow});
    const glm::vec3 top = Ground({screen.x * 0.5f, screen.y * CameraBounds::kViewTop});
    EXPECT_GE(bottom.z, -half.y - strip) << "near edge";
    if (size.x + 2.0f * CameraBounds::kOutsideStrip > right.x - left.x) {
      EXPECT_GE(left.x, -half.x - strip);
      EXPECT_LE(right.x, half.x + strip);
    } else if (at == glm::vec2(0.0f)) {
      // (Near its sides the impostor's own room in the view comes first.)
      EXPECT_NEAR(left.x + right.x, 0.0f, 0.05f) << "a narrow stage is centred";
    }
    if (size.y > top.z - bottom.z) {
      EXPECT_LE(top.z, half.y + strip) << "far edge";
    }
    const glm::vec3 s = camera->WorldToScreenPoint(player->transform().position(), screen);
    EXPECT_GT(s.y, 0.0f);
    EXPECT_LT(s.y, screen.y * CameraBounds::kViewTop);
    EXPECT_GT(s.x, 0.0f);
    EXPECT_LT(s.x, screen.x * CameraBounds::kItemColumn) << "left of the item buttons";
  }
}

TEST_F(CameraFramingTest, TheViewStaysOverALargeHallWhereverTheImpostorWalks) { WalkTheCorners({40, 50}); }

TEST_F(CameraFramingTest, ASmallRoomIsCentredWithItsNearEdgeAtTheBottom) {
  WalkTheCorners({10, 8});
  // On the main screen the rig is left where the flow puts it.
  Enter(GameState::Idle);
  player->transform().localPosition = {100, 0, 100};
  world.Step();
  EXPECT_NEAR(camera->transform()->parent()->position().x, 100.0f, 1e-3f);
}

// A landscape window shows far more of the stage across than a phone; the figures must not shrink
// to specks for it: the impostor stands at least as tall on a 1280 x 720 window as on a 540 x 960
// phone, and the phone's own picture is the same whatever its resolution.
TEST_F(CameraFramingTest, AFigureKeepsItsSizeOnALandscapeWindow) {
  Stage({40, 40});
  CameraRigTemplate::Build(world.scene(), player);
  camera = Camera::Main(world);
  Enter(GameState::Ready);
  Enter(GameState::Play);
  auto tallness = [&](glm::vec2 size) {
    UISystem::For(world).SetScreenSize(size);
    world.Step();
    const glm::vec3 feet = player->transform().position();
    return (camera->WorldToScreenPoint(feet + glm::vec3(0, 1.1f, 0), size).y -
            camera->WorldToScreenPoint(feet, size).y) /
           size.y;
  };
  const float phone = tallness({540, 960}) * 960.0f;
  EXPECT_NEAR(tallness({1080, 1920}), tallness({540, 960}), 1e-4f);
  EXPECT_GE(tallness({1280, 720}) * 720.0f, phone) << "phone " << phone << " px";
  EXPECT_GE(tallness({1920, 1080}) * 1080.0f, phone * 1.5f);
}

TEST_F(CameraFramingTest, AWallBetweenTheCameraAndTheImpostorFadesAndComesBackAlone) {
  Stage({30, 30});
  auto shared = Material::Make({0.3f, 0.3f, 0.4f, 1.0f});
  // The camera looks from behind (-z) and above: a wall just behind the impostor hides it.
  GameObject* between = Wall({0, 0, -1.2f}, {6, 3, 0.3f}, shared);
  GameObject* aside = Wall({8, 0, 6}, {0.3f, 3, 6}, shared);
  CameraRigTemplate::Build(world.scene(), player);
  world.Step();  // the rig starts listening when it starts
  auto* fader = world.scene().FindObjectOfType<WallFader>();
  ASSERT_NE(fader, nullptr);
  Enter(GameState::Ready);
  Enter(GameState::Play);
  ASSERT_EQ(fader->blockCount(), 2);
  world.StepSeconds(0.5f);
  const Material& faded = *between->GetComponent<MeshRenderer>()->material;
  const Material& kept = *aside->GetComponent<MeshRenderer>()->material;
  EXPECT_NEAR(faded.color.a, WallFader::kFadedAlpha, 1e-3f);
  EXPECT_TRUE(faded.transparent);
  EXPECT_FLOAT_EQ(kept.color.a, 1.0f) << "a wall that shared its look stays as it was";
  EXPECT_FALSE(kept.transparent);
  EXPECT_FLOAT_EQ(shared->color.a, 1.0f);
  // The impostor walks on: the wall comes back.
  player->transform().localPosition = {0, 0, 5};
  world.StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(faded.color.a, 1.0f);
  EXPECT_FALSE(faded.transparent);
}

}  // namespace
}  // namespace lurk
