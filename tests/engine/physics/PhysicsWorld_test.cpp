#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace lurk {
namespace {

// The layers a game would name at start-up; the engine itself names only Default.
constexpr int kPlayer = 1;
constexpr int kEnemy = 2;
constexpr int kDie = 3;
constexpr int kDieHidden = 4;
constexpr int kWall = 5;

// Writes down every physics message its object receives.
class Recorder : public Component {
 public:
  std::vector<std::string> log;
  int stays = 0;
  void OnTriggerEnter(Collider& o) override { log.push_back("enter " + o.gameObject()->name); }
  void OnTriggerStay(Collider&) override { ++stays; }
  void OnTriggerExit(Collider& o) override { log.push_back("exit " + o.gameObject()->name); }
  void OnCollisionEnter(Collider& o) override { log.push_back("hit " + o.gameObject()->name); }
};

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() : world(Options()), physics(PhysicsWorld::Install(world)) {
    for (auto [layer, name] :
         {std::pair{kPlayer, "Player"}, std::pair{kEnemy, "Enemy"}, std::pair{kDie, "Die"},
          std::pair{kDieHidden, "DieHidden"}, std::pair{kWall, "Wall"}}) {
      physics.layers().Name(layer, name);
    }
  }
  static WorldOptions Options() {
    WorldOptions o;
    o.fixedFrameTime = 0.02f;  // one physics step per frame
    return o;
  }

  GameObject* Object(const std::string& name, glm::vec3 at, int layer = PhysicsLayers::Default) {
    GameObject* o = world.scene().CreateGameObject(name);
    o->transform().SetPosition(at);
    o->layer = layer;
    return o;
  }
  GameObject* Trigger(const std::string& name, glm::vec3 at, float radius,
                      int layer = PhysicsLayers::Default) {
    GameObject* o = Object(name, at, layer);
    o->AddComponent<SphereCollider>()->radius = radius;
    o->GetComponent<SphereCollider>()->isTrigger = true;
    o->AddComponent<Recorder>();
    return o;
  }
  GameObject* Mover(const std::string& name, glm::vec3 at, RigidbodyType type,
                    int layer = PhysicsLayers::Default) {
    GameObject* o = Object(name, at, layer);
    o->AddComponent<Rigidbody>()->bodyType = type;
    o->AddComponent<CapsuleCollider>()->radius = 0.45f;
    o->AddComponent<Recorder>();
    return o;
  }
  GameObject* Wall(const std::string& name, glm::vec3 at, glm::vec3 size) {
    GameObject* o = Object(name, at, kWall);
    o->AddComponent<BoxCollider>()->size = size;
    return o;
  }
  static Recorder& Rec(GameObject* o) { return *o->GetComponent<Recorder>(); }

  World world;
  PhysicsWorld& physics;
};

TEST_F(PhysicsTest, TriggerStaysEveryStepForEveryColliderInside) {
  GameObject* zone = Trigger("Zone", {0, 0, 0}, 2.0f);
  GameObject* a = Mover("A", {0.5f, 0, 0}, RigidbodyType::Kinematic);
  GameObject* b = Mover("B", {-0.5f, 0, 0}, RigidbodyType::Dynamic);
  world.StepFrames(10);
  std::vector<std::string> entered = Rec(zone).log;
  std::sort(entered.begin(), entered.end());
  EXPECT_EQ(entered, (std::vector<std::string>{"enter A", "enter B"}));
  EXPECT_EQ(Rec(zone).stays, 2 * 9);  // both, every step after the one they entered in
  EXPECT_EQ(Rec(a).log, std::vector<std::string>{"enter Zone"});  // the solid side hears it too

  a->transform().SetPosition({5.0f, 0, 0});  // a kinematic body follows its transform
  world.Step();
  EXPECT_EQ(Rec(zone).log.back(), "exit A");
  EXPECT_EQ(Rec(a).log.back(), "exit Zone");
  const int before = Rec(zone).stays;
  world.Step();
  EXPECT_EQ(Rec(zone).stays, before + 1);  // only B is left inside
  (void)b;
}

// A small crowd is tested collider by collider, a large one through the broad phase; both must
// see the same: the near half inside, the far half not, a leaver leaving.
TEST_F(PhysicsTest, TriggersSeeTheSameInASmallAndInALargeCrowd) {
  for (const int crowd : {4, 40}) {
    SCOPED_TRACE(crowd);
    World local(Options());
    PhysicsWorld::Install(local);
    auto make = [&](const std::string& name, glm::vec3 at) {
      GameObject* o = local.scene().CreateGameObject(name);
      o->transform().SetPosition(at);
      o->AddComponent<Rigidbody>()->bodyType = RigidbodyType::Kinematic;
      o->AddComponent<CapsuleCollider>()->radius = 0.45f;
      return o;
    };
    GameObject* zone = local.scene().CreateGameObject("Zone");
    zone->AddComponent<SphereCollider>()->radius = 5.0f;
    zone->GetComponent<SphereCollider>()->isTrigger = true;
    auto* rec = zone->AddComponent<Recorder>();
    std::vector<GameObject*> members;
    for (int i = 0; i < crowd; ++i) {
      const float x = i % 2 == 0 ? 1.0f + 0.05f * static_cast<float>(i) : 8.0f + static_cast<float>(i);
      members.push_back(make("M" + std::to_string(i), {x, 0, 0.1f * static_cast<float>(i)}));
    }
    local.StepFrames(2);
    std::vector<std::string> expected;
    for (int i = 0; i < crowd; i += 2) expected.push_back("enter M" + std::to_string(i));
    std::vector<std::string> seen = rec->log;
    std::sort(seen.begin(), seen.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(rec->stays, crowd / 2);  // the second step: every one inside stays

    members[0]->transform().SetPosition({30.0f, 0, 0});
    local.Step();
    EXPECT_EQ(rec->log.back(), "exit M0");
  }
}

TEST(PhysicsLayersTest, TheEngineNamesOnlyDefaultAndAGameNamesItsOwnLayers) {
  PhysicsLayers layers;
  EXPECT_EQ(layers.LayerToName(PhysicsLayers::Default), "Default");
  EXPECT_EQ(layers.NameToLayer("Wall"), -1);
  EXPECT_TRUE(layers.Name(5, "Wall"));
  EXPECT_TRUE(layers.Name(5, "Wall"));   // again: nothing changes
  EXPECT_FALSE(layers.Name(5, "Door"));  // the number has another name
  EXPECT_FALSE(layers.Name(6, "Wall"));  // the name has another number
  EXPECT_FALSE(layers.Name(PhysicsLayers::kCount, "Far"));
  EXPECT_EQ(layers.NameToLayer("Wall"), 5);
  EXPECT_EQ(layers.Define("Sight"), 1);  // the first free number
}

TEST_F(PhysicsTest, LayerMatrixDecidesTriggersAndLayerChangesActAtTheNextStep) {
  const int sight = physics.layers().Define("Sight");
  for (int l = 0; l < PhysicsLayers::kCount; ++l) physics.layers().SetMeet(sight, l, l == kDie);
  GameObject* eyes = Trigger("Eyes", {0, 0, 0}, 3.0f, sight);
  GameObject* crew = Mover("Crew", {1, 0, 0}, RigidbodyType::Kinematic, kEnemy);
  world.StepFrames(3);
  EXPECT_TRUE(Rec(eyes).log.empty());  // a living crew member is not seen

  crew->layer = kDie;
  EXPECT_TRUE(Rec(eyes).log.empty());  // not before the step
  world.Step();
  EXPECT_EQ(Rec(eyes).log, std::vector<std::string>{"enter Crew"});

  crew->layer = kDieHidden;  // the body is hidden
  world.Step();
  EXPECT_EQ(Rec(eyes).log.back(), "exit Crew");
  EXPECT_FALSE(physics.layers().Meet(sight, kDieHidden));
}

TEST_F(PhysicsTest, TriggerRadiusChangeActsAtTheNextStep) {
  GameObject* eyes = Trigger("Eyes", {0, 0, 0}, 4.0f);
  Mover("Body", {3.0f, 0, 0}, RigidbodyType::Kinematic);
  world.Step();
  ASSERT_EQ(Rec(eyes).log, std::vector<std::string>{"enter Body"});
  eyes->GetComponent<SphereCollider>()->radius = 2.0f;  // lights off
  world.Step();
  EXPECT_EQ(Rec(eyes).log.back(), "exit Body");
  eyes->GetComponent<SphereCollider>()->radius = 4.0f;
  world.Step();
  EXPECT_EQ(Rec(eyes).log.back(), "enter Body");
}

TEST_F(PhysicsTest, ATriggerOnACharactersChildIgnoresItsOwnBody) {
  GameObject* crew = Mover("Crew", {0, 0, 0}, RigidbodyType::Kinematic);
  GameObject* eyes = Trigger("Eyes", {0, 0, 0}, 3.0f);
  eyes->transform().SetParent(&crew->transform());
  Mover("Other", {2, 0, 0}, RigidbodyType::Kinematic);
  world.Step();
  EXPECT_EQ(Rec(eyes).log, std::vector<std::string>{"enter Other"});
  crew->transform().SetPosition({-6, 0, 0});  // the eyes go with the body
  world.Step();
  EXPECT_EQ(Rec(eyes).log.back(), "exit Other");
}

TEST_F(PhysicsTest, StaticCollidersNeverTriggerEachOther) {
  GameObject* portal = Trigger("Portal", {0, 0, 0}, 1.0f);
  Wall("Wall", {0.5f, 0, 0}, {1, 2, 1});
  world.StepFrames(3);
  EXPECT_TRUE(Rec(portal).log.empty());
}

TEST_F(PhysicsTest, LeaversGetNothingAndStayersHearAnExitOnlyWhenTheLeaverIsNotDestroyed) {
  GameObject* zone = Trigger("Zone", {0, 0, 0}, 2.0f);
  GameObject* a = Mover("A", {0.5f, 0, 0}, RigidbodyType::Kinematic);
  GameObject* b = Mover("B", {-0.5f, 0, 0}, RigidbodyType::Kinematic);
  world.Step();
  ASSERT_EQ(Rec(zone).log.size(), 2u);

  a->SetActive(false);  // pooled: it still exists
  world.Step();
  EXPECT_EQ(Rec(zone).log.back(), "exit A");
  EXPECT_EQ(Rec(a).log, std::vector<std::string>{"enter Zone"});  // nothing reaches the inactive one

  world.scene().Destroy(b);  // gone at the end of this frame
  world.Step();
  world.Step();
  EXPECT_EQ(Rec(zone).log.size(), 3u);  // no exit naming a destroyed collider

  world.scene().Destroy(zone);  // the trigger itself goes: A is inactive, nobody is told
  a->SetActive(true);
  world.StepFrames(2);
  EXPECT_EQ(Rec(a).log, std::vector<std::string>{"enter Zone"});
  EXPECT_EQ(physics.colliderCount(), 1u);
  EXPECT_EQ(physics.bodyCount(), 1u);
}

TEST_F(PhysicsTest, WallsStopADynamicBodyAndItsVelocityReadsBack) {
  Wall("Wall", {3.0f, 0, 0}, {1, 3, 10});  // face at x = 2.5
  GameObject* player = Mover("Player", {0, 0, 0}, RigidbodyType::Dynamic, kPlayer);
  Rigidbody* rb = player->GetComponent<Rigidbody>();
  rb->SetVelocity({5.0f, 0, 0});
  world.StepFrames(10);
  EXPECT_NEAR(rb->velocity().x, 5.0f, 1e-3f);
  world.StepFrames(50);
  EXPECT_NEAR(player->transform().position().x, 2.5f - 0.45f, 0.05f);
  EXPECT_LT(rb->velocity().x, 0.5f);
  EXPECT_EQ(Rec(player).log, std::vector<std::string>{"hit Wall"});

  physics.layers().SetMeet(kPlayer, kWall,
                           false);  // walls no longer meet the player
  rb->SetVelocity({5.0f, 0, 0});
  world.StepFrames(30);
  EXPECT_GT(player->transform().position().x, 4.0f);

  player->transform().SetPosition({-7.0f, 0.0f, 1.0f});  // a tween moving the player teleports its body
  rb->SetVelocity({0, 0, 0});
  world.Step();
  EXPECT_NEAR(player->transform().position().x, -7.0f, 1e-4f);
  EXPECT_NEAR(player->transform().position().z, 1.0f, 1e-4f);
}

TEST_F(PhysicsTest, RaysHitTheFirstColliderInTheMaskAndWallsBlockThem) {
  Wall("Wall", {5.0f, 0, 0}, {1, 3, 4});  // near face at x = 4.5
  GameObject* body = Mover("Body", {8.0f, 0, 0}, RigidbodyType::Kinematic, kDie);
  GameObject* eyes = Trigger("Eyes", {2.0f, 0, 0}, 1.0f);
  world.Step();
  const auto& L = physics.layers();
  struct Case {
    const char* what;
    glm::vec3 origin, direction;
    float maxDistance;
    std::uint32_t mask;
    const char* expected;  // nullptr: no hit
    float distance;
  };
  const Case cases[] = {
      {"wall first", {0, 0, 0}, {1, 0, 0}, 100, L.GetMask({"Wall", "Die"}), "Wall", 4.5f},
      {"wall not in mask", {0, 0, 0}, {1, 0, 0}, 100, L.GetMask({"Die"}), "Body", 8.0f - 0.45f},
      {"too short", {0, 0, 0}, {1, 0, 0}, 4.0f, L.GetMask({"Wall", "Die"}), nullptr, 0},
      {"pointing away", {0, 0, 0}, {-1, 0, 0}, 100, 0xFFFFFFFFu, nullptr, 0},
      {"rising ray measures along itself",
       {0, 0, 0},
       {1, 1, 0},
       100,
       L.GetMask({"Wall"}),
       "Wall",
       4.5f * 1.41421356f},
      {"straight up", {0, 0, 0}, {0, 1, 0}, 100, 0xFFFFFFFFu, nullptr, 0},
      {"from inside the wall",
       {5.0f, 0, 0},
       {1, 0, 0},
       100,
       L.GetMask({"Wall", "Die"}),
       "Body",
       3.0f - 0.45f},
      {"triggers are not hit", {0, 0, 1.0f}, {1, 0, 0}, 3.0f, 0xFFFFFFFFu, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastHit hit;
    const bool got = physics.Raycast(c.origin, c.direction, c.maxDistance, c.mask, hit);
    ASSERT_EQ(got, c.expected != nullptr);
    if (!got) continue;
    EXPECT_EQ(hit.gameObject->name, c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_NEAR(glm::length(hit.point - c.origin), c.distance, 1e-3f);
  }
  RaycastHit hit;
  EXPECT_TRUE(physics.Raycast({0, 0, 0}, {1, 0, 0}, 3.0f, 0xFFFFFFFFu, hit, true));
  EXPECT_EQ(hit.gameObject, eyes);
  (void)body;
}

// Kept out of Box2D or moved by it (a kinematic Rigidbody on the trigger's object), triggers hear
// exactly the same, step by step: circles and a turning box, walkers crossing them, and a crowd
// large enough for the grid.
TEST_F(PhysicsTest, TriggersHearTheSameInsideAndOutsideBox2d) {
  auto run = [](bool inBox2d) {
    World local(Options());
    PhysicsLayers& layers = PhysicsWorld::Install(local).layers();
    // Triggers that move with Box2D would also meet each other; kept apart, both ways compare.
    const int zones = layers.Define("Zone");
    layers.SetMeet(zones, zones, false);
    std::vector<Recorder*> triggers;
    auto trigger = [&](const std::string& name, glm::vec3 at, bool box) {
      GameObject* o = local.scene().CreateGameObject(name);
      o->transform().SetPosition(at);
      o->layer = zones;
      Collider* c = nullptr;
      if (box) {
        auto* b = o->AddComponent<BoxCollider>();
        b->size = {4.0f, 1.0f, 1.5f};
        c = b;
      } else {
        auto* sphere = o->AddComponent<SphereCollider>();
        sphere->radius = 2.5f;
        c = sphere;
      }
      c->isTrigger = true;
      if (inBox2d) o->AddComponent<Rigidbody>()->bodyType = RigidbodyType::Kinematic;
      triggers.push_back(o->AddComponent<Recorder>());
      return o;
    };
    GameObject* still = trigger("Still", {0, 0, 0}, false);
    GameObject* roaming = trigger("Roaming", {6, 0, 0}, false);
    GameObject* turning = trigger("Turning", {-5, 0, 3}, true);
    std::vector<GameObject*> walkers;
    for (int i = 0; i < 24; ++i) {
      GameObject* o = local.scene().CreateGameObject("W" + std::to_string(i));
      o->AddComponent<Rigidbody>()->bodyType = RigidbodyType::Kinematic;
      o->AddComponent<CapsuleCollider>()->radius = 0.45f;
      walkers.push_back(o);
    }
    std::vector<std::string> heard;
    for (int step = 0; step < 240; ++step) {
      const float t = 0.02f * static_cast<float>(step);
      for (std::size_t i = 0; i < walkers.size(); ++i) {
        const float k = static_cast<float>(i);
        walkers[i]->transform().SetPosition(
            {8.0f * std::sin(0.7f * t + k), 0, 5.0f * std::cos(0.45f * t + 2 * k)});
      }
      roaming->transform().SetPosition({6.0f * std::cos(t), 0, 2.0f * std::sin(1.3f * t)});
      turning->transform().SetEulerAngles({0, 40.0f * t, 0});
      local.Step();
      for (Recorder* r : triggers) {
        for (const std::string& line : r->log)
          heard.push_back(std::to_string(step) + " " + r->gameObject()->name + " " + line);
        heard.push_back(r->gameObject()->name + " stays " + std::to_string(r->stays));
        r->log.clear();
      }
    }
    (void)still;
    return heard;
  };
  const std::vector<std::string> outside = run(false), inside = run(true);
  EXPECT_EQ(outside, inside);
  EXPECT_GT(std::count_if(outside.begin(), outside.end(),
                          [](const std::string& l) { return l.find("enter") != std::string::npos; }),
            30);
}

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
// A step reads no clock: Box2D's own timer calls reach the stand-in, so the profile it fills stays
// empty even for a step that takes a good while.
TEST_F(PhysicsTest, AStepLeavesBox2dsTimerUnread) {
  for (int i = 0; i < 60; ++i)
    Mover("M" + std::to_string(i), {0.01f * static_cast<float>(i), 0, 0}, RigidbodyType::Dynamic);
  world.StepFrames(3);
  ASSERT_NE(physics.rawWorld(), nullptr);
  EXPECT_EQ(physics.rawWorld()->GetProfile().step, 0.0f);
  EXPECT_EQ(physics.rawWorld()->GetProfile().solve, 0.0f);
}
#endif

// Triggers alone (no Rigidbody, nothing solid on their object) are tested without Box2D; the
// moment their object needs Box2D they get a body there, and they trigger the same either way.
TEST_F(PhysicsTest, TriggersAloneStayOutOfBox2dUntilTheirObjectNeedsIt) {
  GameObject* zone = Trigger("Zone", {0, 0, 0}, 2.0f);
  GameObject* a = Mover("A", {0.5f, 0, 0}, RigidbodyType::Kinematic);
  world.Step();
  EXPECT_EQ(physics.bodyCount(), 2u);
  EXPECT_EQ(physics.simulatedBodyCount(), 1u) << "only the mover is in Box2D";
  EXPECT_EQ(Rec(zone).log, std::vector<std::string>{"enter A"});

  // Turned solid: a static Box2D body, which a kinematic mover does not trigger.
  zone->GetComponent<SphereCollider>()->isTrigger = false;
  world.Step();
  EXPECT_EQ(physics.simulatedBodyCount(), 2u);
  zone->GetComponent<SphereCollider>()->isTrigger = true;
  world.Step();
  EXPECT_EQ(physics.simulatedBodyCount(), 1u);
  // Given a Rigidbody it moves with Box2D, and still triggers.
  zone->AddComponent<Rigidbody>()->bodyType = RigidbodyType::Kinematic;
  world.Step();
  EXPECT_EQ(physics.simulatedBodyCount(), 2u);
  const int stays = Rec(zone).stays;
  world.Step();
  EXPECT_EQ(Rec(zone).stays, stays + 1);
  zone->GetComponent<Rigidbody>()->SetEnabled(false);
  a->transform().SetPosition({9.0f, 0, 0});
  world.Step();
  EXPECT_EQ(physics.simulatedBodyCount(), 1u);
  EXPECT_EQ(Rec(zone).log.back(), "exit A");
  zone->SetActive(false);
  world.Step();
  EXPECT_EQ(physics.bodyCount(), 1u);
}

}  // namespace
}  // namespace lurk
