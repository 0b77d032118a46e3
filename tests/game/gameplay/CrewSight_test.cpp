// The sight drawn on the floor and the eyes that report bodies come from one geometry: wherever
// a body can lie, "inside the drawn shape" and "the eyes report it" agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics/SphereCollider.h"
#include "game/gameplay/CrewFixture.h"
#include "game/gameplay/CrewSight.h"
#include "game/gameplay/EnemiesManager.h"
#include "game/look/CrewSightView.h"

namespace lurk::testing {
namespace {

InteractRadaEnemy* Eyes(EnemyController* e) {
  return e->gameObject()->GetComponentInChildren<InteractRadaEnemy>();
}

struct Block {
  glm::vec3 centre;
  glm::vec3 size;
  float yaw;  // degrees about the vertical
};

// Walls round a watcher at the origin: one with a gap beside it, a pillar, a slanted wall, a
// thin wall and a corner of two.
const Block kWalls[] = {
    {{3.0f, 0, 0.5f}, {0.3f, 3, 4}, 0},  {{3.0f, 0, 4.5f}, {0.3f, 3, 2}, 0}, {{-3.5f, 0, -3}, {1, 3, 1}, 0},
    {{-2, 0, 5}, {5, 3, 0.3f}, 30},      {{0.5f, 0, -6}, {6, 3, 0.12f}, 0},  {{-6.5f, 0, 2}, {0.3f, 3, 5}, 0},
    {{-5.0f, 0, 4.5f}, {3, 3, 0.3f}, 0},
};

// Horizontal distance from p to a wall (0 inside it).
float DistanceTo(const GameObject& wall, const Block& b, glm::vec2 p) {
  const glm::vec3 x = wall.transform().rotation() * glm::vec3(1, 0, 0);
  const glm::vec2 ax = glm::normalize(glm::vec2(x.x, x.z));
  const glm::vec2 az(-ax.y, ax.x);
  const glm::vec2 d = p - glm::vec2(b.centre.x, b.centre.z);
  const glm::vec2 local(glm::dot(d, ax), glm::dot(d, az));
  const glm::vec2 q = glm::max(glm::abs(local) - glm::vec2(b.size.x, b.size.z) * 0.5f, glm::vec2(0.0f));
  return glm::length(q);
}

// Whether p is inside the closed polygon (even-odd).
bool InPolygon(const std::vector<glm::vec2>& poly, glm::vec2 p) {
  bool in = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const glm::vec2 a = poly[i], b = poly[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

float DistanceToEdges(const std::vector<glm::vec2>& poly, glm::vec2 p) {
  float best = 1e9f;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const glm::vec2 ab = poly[i] - poly[j];
    const float t = std::clamp(glm::dot(p - poly[j], ab) / std::max(glm::dot(ab, ab), 1e-12f), 0.0f, 1.0f);
    best = std::min(best, glm::distance(p, poly[j] + t * ab));
  }
  return best;
}

class CrewSightTest : public CrewTest {
 protected:
  void BuildWalls() {
    for (const Block& b : kWalls) {
      GameObject* w = Wall(b.centre, b.size);
      w->transform().SetEulerAngles({0, b.yaw, 0});
      walls.push_back(w);
    }
  }
  bool NearWall(glm::vec2 p, float margin) const {
    for (std::size_t i = 0; i < walls.size(); ++i) {
      if (DistanceTo(*walls[i], kWalls[i], p) < margin) return true;
    }
    return false;
  }
  // Whether the eyes report a body lying at p, by the physics step the game uses.
  bool Reported(EnemyController* watcher, EnemyController* body, glm::vec2 p) {
    // The eyes look at what stays inside their trigger: one step to enter, one to stay.
    body->transform()->SetPosition({p.x, 0, p.y});
    physics.Step(0.02f);
    posted.clear();
    Eyes(watcher)->scanned = false;
    physics.Step(0.02f);
    return !Reports().empty();
  }
  std::vector<GameObject*> walls;
};

TEST_F(CrewSightTest, TheDrawnSightIsWhereTheEyesReportABodyInTheLightAndInTheDark) {
  EnemyController* watcher = Crew({0, 0, 0});
  EnemyController* body = Body({40, 0, 40});
  BuildWalls();
  StartPlay();
  world.StepFrames(2);
  const float bodyRadius = CrewTemplates::kBodyRadius;
  for (const bool dark : {false, true}) {
    SCOPED_TRACE(dark ? "lights off" : "lights on");
    if (dark) EventDispatcher::Instance().PostEvent(EventID::OnUILightOffClick);
    SightShape shape;
    CrewSight::Build(physics, *Eyes(watcher), shape);
    ASSERT_FALSE(shape.empty());
    EXPECT_NEAR(shape.reach, Eyes(watcher)->sphereCollider->radius + bodyRadius, 1e-4f);
    int inside = 0, outside = 0, mismatches = 0;
    for (float x = -11.0f; x <= 11.0f; x += 0.35f) {
      for (float z = -11.0f; z <= 11.0f; z += 0.35f) {
        const glm::vec2 p(x, z);
        // Where no body can lie: in a wall or pressed into it, or in the watcher itself.
        if (glm::length(p) < 2 * bodyRadius) continue;
        if (NearWall(p, bodyRadius)) continue;
        // On the rim itself either answer is fair.
        const bool in = shape.Contains(p);
        bool clear = true;
        for (int k = 0; k < 8 && clear; ++k) {
          const float a = 0.785398f * static_cast<float>(k);
          clear = shape.Contains(p + 0.05f * glm::vec2(std::cos(a), std::sin(a))) == in;
        }
        if (!clear) continue;
        const bool seen = Reported(watcher, body, p);
        if (seen != in) {
          ++mismatches;
          ADD_FAILURE() << "at (" << x << ", " << z << ") the shape says " << in << ", the eyes " << seen;
        }
        (in ? inside : outside) += 1;
        if (mismatches > 5) return;
      }
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(inside, 200) << "points checked inside the sight";
    EXPECT_GT(outside, 200) << "points checked outside it";
  }
}

TEST_F(CrewSightTest, TheShapeStopsAtTheWallsFaceAndFitsItsStorage) {
  EnemyController* watcher = Crew({0, 0, 0});
  BuildWalls();
  StartPlay();
  world.StepFrames(2);
  SightShape shape;
  CrewSight::Build(physics, *Eyes(watcher), shape);
  EXPECT_LE(shape.count, SightShape::kMaxPoints);
  EXPECT_GT(shape.count, SightShape::kRays) << "corners and shadow edges refined";
  // Straight east the first wall's face is at x = 2.85: the picture stops there, the shape a
  // body's radius further (a body pressed to the wall is still seen).
  for (int i = 0; i < shape.count; ++i) {
    for (int k = i + 1; k < shape.count; ++k) EXPECT_LT(shape.angle[i], shape.angle[k]);
  }
  EXPECT_NEAR(shape.DrawnRim(0).x, 2.85f, 0.02f);
  EXPECT_NEAR(shape.rim[0].x, 2.85f + CrewTemplates::kBodyRadius, 0.02f);
  // The dead and members that never report have no sight.
  Eyes(watcher)->ignoreScan = true;
  CrewSight::Build(physics, *Eyes(watcher), shape);
  EXPECT_TRUE(shape.empty());
  Eyes(watcher)->ignoreScan = false;
  watcher->DoHit(AttackType::Knife);
  CrewSight::Build(physics, *Eyes(watcher), shape);
  EXPECT_TRUE(shape.empty());
}

TEST_F(CrewSightTest, TheSightWarnsWhileAVisibleBodyOrAStrikeIsInside) {
  auto* manager = world.scene().CreateGameObject("EnemiesManager")->AddComponent<EnemiesManager>();
  EnemyController* watcher = Crew({0, 0, 0});
  EnemyController* other = Blind(Crew({0, 0, -4}, 2));
  BuildWalls();
  manager->enemies = {watcher, other};
  GameObject* viewObject = world.scene().CreateGameObject("CrewSight");
  auto* view = viewObject->AddComponent<CrewSightView>();
  view->alwaysBuild = true;
  view->enemies = manager;
  GameStateManager::Ready();  // the crew stand; nothing reports before play
  world.StepFrames(2);
  EXPECT_FALSE(view->Warns(watcher));
  ASSERT_NE(view->ShapeOf(watcher), nullptr);
  EXPECT_EQ(view->ShapeOf(other), nullptr) << "a member that never reports draws no sight";
  EXPECT_GT(view->mesh()->indices.size(), 0u);

  // A body behind the east wall: calm; in the open: warning; hidden: calm again.
  EnemyController* body = Body({5, 0, 0.5f});
  manager->enemies.push_back(body);
  world.StepFrames(1);
  EXPECT_FALSE(view->Warns(watcher));
  body->transform()->SetPosition({1.5f, 0, -2.0f});
  world.StepFrames(1);
  EXPECT_TRUE(view->Warns(watcher));
  body->DoHidden();
  world.StepFrames(1);
  EXPECT_FALSE(view->Warns(watcher));
}

// The floor picture leaves out rim points that lie on a straight run (a wall's face) or close to the
// chord of an arc: it draws far fewer triangles, and its rim stays where the shape's rim is.
TEST_F(CrewSightTest, TheDrawnRimFollowsTheShapeWithFewerPoints) {
  auto* manager = world.scene().CreateGameObject("EnemiesManager")->AddComponent<EnemiesManager>();
  EnemyController* watcher = Crew({0, 0, 0});
  BuildWalls();
  manager->enemies = {watcher};
  auto* view = world.scene().CreateGameObject("CrewSight")->AddComponent<CrewSightView>();
  view->alwaysBuild = true;
  view->enemies = manager;
  GameStateManager::Ready();
  world.StepFrames(2);
  const SightShape* shape = view->ShapeOf(watcher);
  ASSERT_NE(shape, nullptr);
  std::vector<glm::vec2> full;
  for (int i = 0; i < shape->count; ++i) full.push_back(shape->DrawnRim(i));
  // The mesh: the centre, then inside-the-band, rim and feather vertices per drawn point.
  const Mesh& mesh = *view->mesh();
  std::vector<glm::vec2> drawn;
  for (std::size_t v = 2; v < mesh.vertices.size(); v += 3)
    drawn.emplace_back(mesh.vertices[v].position.x, mesh.vertices[v].position.z);
  EXPECT_LT(drawn.size() * 2, full.size()) << "walls drawn by their ends";
  int checked = 0;
  for (float x = -11.0f; x <= 11.0f; x += 0.1f) {
    for (float z = -11.0f; z <= 11.0f; z += 0.1f) {
      const glm::vec2 p(x, z);
      if (DistanceToEdges(full, p) < 2 * CrewSightView::kDrawnTolerance) continue;
      ASSERT_EQ(InPolygon(drawn, p), InPolygon(full, p)) << "at (" << x << ", " << z << ")";
      ++checked;
    }
  }
  EXPECT_GT(checked, 40000);
}

}  // namespace
}  // namespace lurk::testing
