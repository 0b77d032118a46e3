/*
 * Checks that position and rotation constraints and a keyed path drive transforms as a World runs.
 * Each test builds its own World, puts the component under test on a game object, changes its
 * inputs between steps and reads the transform back. The constraints take their result from other
 * objects, so those tests move, turn or destroy the sources. The path depends on time, so its test
 * pauses it and changes the world's time scale instead.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "engine/anim/PathAnimation.h"
#include "engine/anim/PositionConstraint.h"
#include "engine/anim/RotationConstraint.h"
#include "engine/app/World.h"
#include "engine/object/Scene.h"
#include "engine/object/Transform.h"

namespace lurk {
namespace {

TEST(PositionConstraintTest, BlendsTowardsWeightedSourcesAndRestsWhenTheyAreGone) {
  World world;
  GameObject* a = world.scene().CreateGameObject("A");
  GameObject* b = world.scene().CreateGameObject("B");
  a->transform().localPosition = {2, 0, 0};
  b->transform().localPosition = {0, 0, 4};
  GameObject* follower = world.scene().CreateGameObject("Follower");
  auto* c = follower->AddComponent<PositionConstraint>();
  c->translationOffset = {0, 1, 0};
  c->translationAtRest = {9, 9, 9};
  c->SetSource(0, a, 1.0f);
  c->SetSource(1, b, 3.0f);
  world.Step();
  // Weights 1 and 3 count as shares of their sum: x is 2 * 1/4 = 0.5 and z is 4 * 3/4 = 3. The
  // offset then adds 1 to y.
  EXPECT_NEAR(glm::distance(follower->transform().position(), glm::vec3(0.5f, 1.0f, 3.0f)), 0.0f, 1e-5f);

  // Half weight: halfway from where it is to the target; zero weight: left alone.
  follower->transform().SetPosition({0, 0, 0});
  c->weight = 0.5f;
  // Applied once by hand, because each further pass would blend again from the new position: a
  // second one would bring x to 0.375.
  c->Apply();
  EXPECT_NEAR(glm::distance(follower->transform().position(), glm::vec3(0.25f, 0.5f, 1.5f)), 0.0f, 1e-5f);
  c->weight = 0.0f;
  follower->transform().SetPosition({-1, 0, -1});
  world.Step();
  EXPECT_EQ(follower->transform().position(), glm::vec3(-1, 0, -1));

  // Full weight again, or the follower would stay where the zero weight left it. The rest position
  // is reached exactly, without the offset's extra 1 in y.
  c->weight = 1.0f;
  world.scene().Destroy(a);
  world.scene().Destroy(b);
  world.Step();
  world.Step();
  EXPECT_EQ(follower->transform().position(), glm::vec3(9, 9, 9));
}

// A panel over a walking character faces like the camera whatever turned since the last frame.
TEST(RotationConstraintTest, FacesLikeItsSourceAfterTheSourceTheCarrierOrTheObjectItselfTurned) {
  World world;
  GameObject* camera = world.scene().CreateGameObject("Camera");
  camera->transform().localRotation = QuatFromEulerDegrees({50, 10, 0});
  GameObject* walker = world.scene().CreateGameObject("Walker");
  GameObject* panel = world.scene().CreateGameObject("Panel", &walker->transform());
  auto* c = panel->AddComponent<RotationConstraint>();
  c->AddSource({Ref<GameObject>(camera), 1.0f});
  // What the rotation must be: the camera's, written through the parent as any caller would.
  auto expected = [&] {
    // The probe shares the panel's parent, so its local rotation is directly comparable with the
    // panel's.
    GameObject* probe = world.scene().CreateGameObject("Probe", &walker->transform());
    probe->transform().SetRotation(camera->transform().rotation());
    const glm::quat q = probe->transform().localRotation;
    world.scene().Destroy(probe);
    return q;
  };
  // The turns build on each other: the walker keeps its 120 degrees while the camera turns. The
  // last entry checks that a settled panel does not drift.
  const std::vector<std::pair<const char*, std::function<void()>>> turns = {
      {"nothing", [] {}},
      {"the walker turns",
       [&] {
         walker->transform().localRotation = QuatFromEulerDegrees({0, 120, 0});
       }},
      {"the camera turns",
       [&] {
         camera->transform().localRotation = QuatFromEulerDegrees({45, -30, 0});
       }},
      {"something turned the panel",
       [&] {
         panel->transform().localRotation = QuatFromEulerDegrees({0, 0, 90});
       }},
      {"nothing again", [] {}},
  };
  for (const auto& [what, turn] : turns) {
    turn();
    world.Step();
    EXPECT_EQ(panel->transform().localRotation, expected()) << what;
  }
}

TEST(PathAnimationTest, PlaysItsKeysOnScaledTimeHoldsWhenPausedAndStopsAtTheEnd) {
  World world;
  GameObject* go = world.scene().CreateGameObject("Flight");
  auto* path = go->AddComponent<PathAnimation>();
  path->Sample(1.0f);  // no keys: nothing moves
  EXPECT_EQ(go->transform().localPosition, glm::vec3(0.0f));
  path->keys = {{0.0f, {0, 10, 0}, {0, 0, 0}}, {1.0f, {4, 10, 0}, {0, 90, 0}}};
  path->Play();
  // Play puts the object on the first key at once, before any step.
  EXPECT_EQ(go->transform().localPosition, glm::vec3(0, 10, 0));
  world.StepSeconds(0.5f);
  EXPECT_NEAR(go->transform().localPosition.x, 2.0f, 0.15f);
  path->Pause();
  const glm::vec3 held = go->transform().localPosition;
  world.StepSeconds(0.3f);
  EXPECT_EQ(go->transform().localPosition, held);
  world.time().timeScale = 0.0f;
  // Play after a pause starts over from the first key, so x returns from about 2 to 0 and stays
  // there while the scale is zero.
  path->Play();
  world.StepFrames(30);
  EXPECT_EQ(go->transform().localPosition, glm::vec3(0, 10, 0)) << "frozen with the game";
  world.time().timeScale = 1.0f;
  world.StepSeconds(1.5f);
  EXPECT_FALSE(path->isPlaying());
  EXPECT_NEAR(glm::distance(go->transform().localPosition, glm::vec3(4, 10, 0)), 0.0f, 1e-5f);
  EXPECT_NEAR(go->transform().localEulerAngles().y, 90.0f, 0.01f);
}

}  // namespace
}  // namespace lurk
