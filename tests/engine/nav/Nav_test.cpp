/*
 * Builds small stages out of floor and obstacle boxes, makes a navigation mesh from them, and lets
 * agents walk on it as the World steps. Boxes must be placed before BuildNavMesh, and the surface
 * offers its mesh to the shared NavMeshWorld, which answers position queries and carries the
 * agents. The tests follow a mesh from building to withdrawal, and agents through paths,
 * avoidance, stopping, pausing, warping and physics triggers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/app/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace lurk {
namespace {

// Holds a World with navigation installed and a stage whose surface is still without a mesh. world
// is declared before nav because members are initialized in that order, and Install needs a
// finished World.
class NavTest : public ::testing::Test {
 protected:
  NavTest() : nav(NavMeshWorld::Install(world)) {
    root = world.scene().CreateGameObject("Stage");
    surface = root->AddComponent<NavMeshSurface>();
  }

  // A floor whose top face is y = 0.
  void Floor(glm::vec3 center, float w, float d) {
    GameObject* o = world.scene().CreateGameObject("Floor", &root->transform());
    // The box is 0.1 thick and its position is its middle, so lowering it by 0.05 puts the top
    // face at center.y.
    o->transform().SetPosition(center + glm::vec3(0, -0.05f, 0));
    o->AddComponent<NavMeshSource>()->size = {w, 0.1f, d};
  }
  void Obstacle(glm::vec3 center, glm::vec3 size, float yawDegrees = 0.0f) {
    GameObject* o = world.scene().CreateGameObject("Obstacle", &root->transform());
    // center is the middle of the obstacle's foot: a box 3 high is raised by 1.5 so that it stands
    // on the floor.
    o->transform().SetPosition(center + glm::vec3(0, size.y * 0.5f, 0));
    o->transform().SetEulerAngles({0, yawDegrees, 0});
    NavMeshSource* s = o->AddComponent<NavMeshSource>();
    s->kind = NavMeshSourceKind::Obstacle;
    s->size = size;
  }
  // Made outside root, so destroying the stage leaves the agent alive.
  NavAgent* Agent(glm::vec3 at) {
    GameObject* o = world.scene().CreateGameObject("Agent");
    o->transform().SetPosition(at);
    return o->AddComponent<NavAgent>();
  }
  static glm::vec3 Pos(const NavAgent* a) { return a->gameObject()->transform().position(); }

  World world;
  NavMeshWorld& nav;
  GameObject* root = nullptr;
  NavMeshSurface* surface = nullptr;
};

TEST_F(NavTest, SamplePositionFindsTheFloorAndNotTheCarvedOutObstacle) {
  Floor({0, 0, 0}, 10, 10);
  Obstacle({0, 0, 0}, {2, 1, 2});
  ASSERT_TRUE(surface->BuildNavMesh());
  // The carved box with the agents' radius around it, and the border, are not walkable.
  const float area = surface->walkableArea();
  // An agent radius of 0.4 trims the 10 wide floor to 9.2 and widens the 2 wide obstacle to 2.8.
  // That gives 84.64 - 7.84 = 76.8; the bounds of about 71.4 and 77.8 leave room for the mesh's
  // coarser outline.
  EXPECT_GT(area, 9.2f * 9.2f - 3.2f * 3.2f - 3.0f);
  EXPECT_LT(area, 9.2f * 9.2f - 2.8f * 2.8f + 1.0f);

  struct Case {
    glm::vec3 point;
    float maxDistance;
    bool found;
  };
  const Case cases[] = {
      {{3, 0, 3}, 0.2f, true},       // on the floor
      {{3, 0.15f, -3}, 0.2f, true},  // a little above it
      {{0, 0, 0}, 0.2f, false},      // inside the obstacle
      {{0, 0, 0}, 3.0f, true},       // ... but there is floor around it
      {{4.9f, 0, 0}, 0.2f, false},   // closer than the agents' radius to the floor's edge
      {{20, 0, 20}, 0.2f, false},    // far off
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y << "," << c.point.z);
    const auto hit = nav.SamplePosition(c.point, c.maxDistance);
    ASSERT_EQ(hit.has_value(), c.found);
    if (!hit) continue;
    EXPECT_LE(hit->distance, c.maxDistance);
    EXPECT_NEAR(hit->position.y, 0.0f, 0.05f);
  }
  const auto onFloor = nav.SamplePosition({3, 0, 3}, 0.2f);
  EXPECT_LT(onFloor->distance, 0.05f);
}

TEST_F(NavTest, AgentWalksAroundAWallToItsTarget) {
  Floor({0, 0, 0}, 20, 12);
  // The wall covers z from -4 to 6 and the floor z from -6 to 6, so the one way past is a gap 2
  // wide at the low end.
  Obstacle({0, 0, 1}, {1, 3, 10}, 0.0f);  // a wall with a gap at z < -4
  ASSERT_TRUE(surface->BuildNavMesh());
  NavAgent* a = Agent({-5, 0, 2});
  a->speed = 4.0f;
  a->stoppingDistance = 0.1f;
  ASSERT_TRUE(a->SetDestination({5, 0, 2}));
  world.Step();
  // The straight line is 10 long, while the way through the gap is about 17.
  EXPECT_GT(a->remainingDistance(), 15.0f);  // round the wall, not through it
  float minZ = 99.0f;
  // At 60 frames a second this allows 20 seconds of walking, and it ends early once the agent
  // arrives and drops its path.
  for (int i = 0; i < 60 * 20 && a->hasPath(); ++i) {
    world.Step();
    const glm::vec3 p = Pos(a);
    minZ = std::min(minZ, p.z);
    // The agent's middle should keep 0.4 from the wall; 0.3 is tested, so that cutting a corner
    // slightly does not fail.
    ASSERT_FALSE(std::abs(p.x) < 0.5f + 0.3f && p.z > -4.0f) << "inside the wall at " << p.x << "," << p.z;
  }
  EXPECT_FALSE(a->hasPath());
  EXPECT_LT(glm::length(Pos(a) - glm::vec3(5, 0, 2)), 0.2f);
  EXPECT_LT(minZ, -4.0f);  // it went round through the gap
  EXPECT_FLOAT_EQ(a->remainingDistance(), 0.0f);
}

TEST_F(NavTest, AgentsPassEachOtherWithoutOverlapping) {
  // The floor is 3 wide, which leaves 2.2 for the agents' middles: enough for two to pass 0.8
  // apart, though both start on the same line and must step aside.
  Floor({0, 0, 0}, 16, 3);  // a corridor
  ASSERT_TRUE(surface->BuildNavMesh());
  NavAgent* a = Agent({-6, 0, 0});
  NavAgent* b = Agent({6, 0, 0});
  ASSERT_TRUE(a->SetDestination({6, 0, 0}));
  ASSERT_TRUE(b->SetDestination({-6, 0, 0}));
  float closest = 99.0f;
  for (int i = 0; i < 60 * 12; ++i) {
    world.Step();
    closest = std::min(closest, glm::length(Pos(a) - Pos(b)));
  }
  EXPECT_GT(closest, 0.6f);  // two radii are 0.8
  EXPECT_LT(glm::length(Pos(a) - glm::vec3(6, 0, 0)), 0.3f);
  EXPECT_LT(glm::length(Pos(b) - glm::vec3(-6, 0, 0)), 0.3f);
}

TEST_F(NavTest, StopPauseAndWarpHoldTheAgentResumeWalksOn) {
  Floor({0, 0, 0}, 20, 4);
  ASSERT_TRUE(surface->BuildNavMesh());
  NavAgent* a = Agent({-8, 0, 0});
  ASSERT_TRUE(a->SetDestination({8, 0, 0}));
  world.StepFrames(30);
  const float moved = Pos(a).x;
  EXPECT_GT(moved, -8.0f + 1.0f);
  EXPECT_GT(glm::length(a->velocity()), 1.0f);

  a->Stop();
  world.StepFrames(60);  // it brakes and stands
  const float stoppedAt = Pos(a).x;
  world.StepFrames(30);
  EXPECT_NEAR(Pos(a).x, stoppedAt, 1e-3f);
  EXPECT_TRUE(a->isStopped());
  // Stop() keeps the path, which is why Resume() below can walk on without a new SetDestination.
  EXPECT_TRUE(a->hasPath());

  a->Resume();
  // The agent has already been resumed, so it is the time scale alone that holds it here.
  world.time().timeScale = 0.0f;  // paused: nothing walks
  world.StepFrames(30);
  EXPECT_NEAR(Pos(a).x, stoppedAt, 1e-3f);
  world.time().timeScale = 1.0f;
  world.StepFrames(30);
  EXPECT_GT(Pos(a).x, stoppedAt + 1.0f);

  a->gameObject()->transform().SetPosition({-8, 0, 1});  // placed elsewhere: the agent follows
  world.Step();
  EXPECT_LT(Pos(a).x, -7.5f);
  EXPECT_TRUE(a->Warp({0, 0, 0}));
  // Checked without a step in between: Warp moves the transform at once.
  EXPECT_NEAR(Pos(a).x, 0.0f, 1e-3f);
  // The floor ends at x = 10, so there is no mesh near 50; both calls report that by returning
  // false.
  EXPECT_FALSE(a->Warp({50, 0, 0}));
  EXPECT_FALSE(a->SetDestination({50, 0, 0}));
}

TEST_F(NavTest, NoFloorNoMeshAndDestroyedSurfacesWithdrawTheirMesh) {
  Obstacle({0, 0, 0}, {1, 1, 1});
  // An obstacle alone gives nothing to walk on, so the build fails and no mesh is offered.
  EXPECT_FALSE(surface->BuildNavMesh());
  EXPECT_FALSE(nav.hasMesh());
  EXPECT_FALSE(nav.SamplePosition({0, 0, 0}, 10.0f).has_value());

  Floor({5, 0, 0}, 4, 4);
  surface->SetEnabled(false);
  ASSERT_TRUE(surface->BuildNavMesh());  // built while disabled: offered once enabled again
  EXPECT_FALSE(nav.hasMesh());
  surface->SetEnabled(true);
  EXPECT_TRUE(nav.hasMesh());
  ASSERT_TRUE(surface->BuildNavMesh());
  NavAgent* a = Agent({5, 0, 0});
  world.Step();
  EXPECT_TRUE(a->isOnNavMesh());
  world.scene().Destroy(root);
  // The step lets the destruction take effect; after it the mesh is withdrawn and the agent, which
  // is not part of the stage, finds itself without one.
  world.Step();
  EXPECT_FALSE(nav.hasMesh());
  EXPECT_FALSE(a->isOnNavMesh());
  EXPECT_FALSE(nav.SamplePosition({5, 0, 0}, 1.0f).has_value());
}

// A crew member is an agent with a kinematic body: its collider follows where the agent walks.
class EnterCount : public Component {
 public:
  int enters = 0;
  void OnTriggerEnter(Collider&) override { ++enters; }
};

TEST_F(NavTest, AKinematicBodyFollowsItsAgentIntoATrigger) {
  // The fixture installs navigation only, so this test adds the physics that raises trigger
  // events.
  PhysicsWorld::Install(world);
  Floor({0, 0, 0}, 12, 4);
  ASSERT_TRUE(surface->BuildNavMesh());
  GameObject* zone = world.scene().CreateGameObject("Zone");
  zone->transform().SetPosition({4, 0, 0});
  zone->AddComponent<SphereCollider>()->radius = 0.5f;
  zone->GetComponent<SphereCollider>()->isTrigger = true;
  EnterCount* count = zone->AddComponent<EnterCount>();

  NavAgent* a = Agent({-4, 0, 0});
  a->gameObject()->AddComponent<Rigidbody>()->bodyType = RigidbodyType::Kinematic;
  a->gameObject()->AddComponent<CapsuleCollider>()->radius = 0.4f;
  ASSERT_TRUE(a->SetDestination({5, 0, 0}));
  world.StepSeconds(1.0f);
  // The radii of 0.5 and 0.4 meet when the agent is near x = 3.1, about 7 from its start, which is
  // too far for the first second.
  EXPECT_EQ(count->enters, 0);
  world.StepSeconds(4.0f);
  // The overlap lasts for many steps but counts as one entry, so the body must move along with the
  // agent without losing and finding the contact again.
  EXPECT_EQ(count->enters, 1);
  EXPECT_NEAR(Pos(a).x, 5.0f, 0.2f);
}

}  // namespace
}  // namespace lurk
