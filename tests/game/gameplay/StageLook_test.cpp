/*
 * Checks the stage's lights, pooled effects and cameras through their component values, without
 * drawing a picture. Each test builds the rig or manager it needs in the fixture's world, drives
 * it by direct calls, posted events or state changes, and lets time pass by stepping the world.
 * Some checks come straight after a call with no step between, which means the change has to
 * happen within the call itself.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CharacterFixture.h"
#include "engine/app/World.h"
#include "engine/render/RenderScene.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameStateManager.h"
#include "game/core/MessageEnemyScanDie.h"
#include "game/gameplay/CameraController.h"
#include "game/gameplay/CameraRigTemplate.h"
#include "game/gameplay/EffectManager.h"
#include "game/gameplay/LightManager.h"
#include "game/gameplay/LightRigTemplate.h"

namespace lurk {
namespace {

// Gives each test a world with a GameStateManager and a bare player object for the rigs to follow.
class StageLookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.scene().CreateGameObject("GameStateManager")->AddComponent<GameStateManager>();
    player = world.scene().CreateGameObject("Player");
  }

  // The animator sits on a child called Model and the character on the root, so a test moves the
  // member by its root.
  testing::TestCharacter* CrewMember(glm::vec3 at) {
    GameObject* root = world.scene().CreateGameObject("Crew");
    root->transform().localPosition = at;
    world.scene()
        .CreateGameObject("Model", &root->transform())
        ->AddComponent<Animator>(CrewAnimatorController());
    return root->AddComponent<testing::TestCharacter>();
  }
  // The payload is stored before the state changes, so whoever reacts to the change can already
  // read it. Leaving it out stores an empty one, which keeps the cause of an earlier game over
  // from being read again.
  void Enter(GameState state, Payload data = {}) {
    GameStateManager::stateChangedData = std::move(data);
    GameStateManager::SetCurrentState(state);
  }

  World world;
  GameObject* player = nullptr;
};

TEST_F(StageLookTest, LightsOffLightsOnlyTheSlotsWithCrewAndResetBringsTheRoomBack) {
  LightManager* lights = LightRigTemplate::Build(world.scene(), player, 4);
  std::vector<testing::TestCharacter*> crew = {CrewMember({2, 0, 1}), CrewMember({-3, 0, 2})};
  // DoInit ties the lamps to the crew; DoActive then lights the tied ones, so the order matters.
  lights->DoInit(crew);
  lights->DoActive();
  world.StepFrames(2);
  EXPECT_FLOAT_EQ(lights->directorLight->intensity, 0.1f);
  EXPECT_FLOAT_EQ(lights->playerLight->intensity, 60.0f);
  // Two members for four slots: lamps 0 and 1 shine at 10 and follow at full weight, while 2 and 3
  // stay dark with weight 0 and so are not pulled anywhere.
  for (int i = 0; i < 4; ++i) {
    const bool hasMember = i < 2;
    EXPECT_FLOAT_EQ(lights->enemyLights[static_cast<std::size_t>(i)]->intensity, hasMember ? 10.0f : 0.0f)
        << i;
    EXPECT_FLOAT_EQ(lights->enemyPositionConstraints[static_cast<std::size_t>(i)]->weight,
                    hasMember ? 1.0f : 0.0f)
        << i;
  }
  // Each lamp hangs 4 m over its member and follows it.
  crew[1]->transform()->SetPosition({1, 0, -4});
  world.Step();
  EXPECT_NEAR(glm::distance(lights->enemyLights[1]->transform()->position(), glm::vec3(1, 4, -4)), 0.0f,
              1e-4f);
  EXPECT_LT(RenderScene::For(world).ambientColor.r, 0.1f) << "the room goes dark";

  // No step follows, so DoReset has to put the lights and the ambient colour back at once.
  lights->DoReset();
  EXPECT_FLOAT_EQ(lights->directorLight->intensity, 1.0f);
  EXPECT_FLOAT_EQ(lights->playerLight->intensity, 0.0f);
  for (Light* l : lights->enemyLights) EXPECT_FLOAT_EQ(l->intensity, 0.0f);
  EXPECT_GT(RenderScene::For(world).ambientColor.r, 0.3f);
}

TEST_F(StageLookTest, EffectsReturnToTheirPoolsAfterTheirTimeAndAllAtOnceWhenTheStageIsLeft) {
  auto* manager = world.scene().CreateGameObject("EffectManager")->AddComponent<EffectManager>();
  ASSERT_EQ(EffectManager::instance, manager);
  // The pools are filled up front, before anything has been spawned.
  EXPECT_EQ(manager->cleanPool()->readyCount(), EffectManager::kCleanPoolSize);
  EXPECT_EQ(manager->ventPool()->readyCount(), EffectManager::kVentPoolSize);

  GameObject* first = EffectManager::SpawnCleanPortalEfxPrefab({1, 0, 2}, 1.5f);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->activeInHierarchy());
  EXPECT_EQ(first->transform().position(), glm::vec3(1, 0, 2));
  // Checked at 1.4 s and at 1.6 s, on either side of the 1.5 s lifetime.
  world.StepSeconds(1.4f);
  EXPECT_TRUE(first->activeInHierarchy());
  world.StepSeconds(0.2f);
  EXPECT_FALSE(first->activeInHierarchy()) << "back in the pool after 1.5 s";
  // This also puts the clean effect back in use with a new 1.5 s to run, so it is still out when
  // Init comes 0.5 s later and must be cleared along with the portals.
  EXPECT_EQ(EffectManager::SpawnCleanPortalEfxPrefab({0, 0, 0}, 1.5f), first) << "the pooled copy is reused";

  // A vent trip just before the stage is left: both portals go at Init, and their timers are gone,
  // so portals spawned for the next stage are not taken away early.
  GameObject* a = EffectManager::SpawnVentPortalEfxPrefab({0, 0, 0}, 2.25f);
  GameObject* b = EffectManager::SpawnVentPortalEfxPrefab({3, 0, 3}, 2.25f);
  world.StepSeconds(0.5f);
  Enter(GameState::Init);
  EXPECT_FALSE(a->activeInHierarchy());
  EXPECT_FALSE(b->activeInHierarchy());
  EXPECT_FALSE(first->activeInHierarchy());
  EXPECT_EQ(manager->ventPool()->spawnedCount(), 0);
  GameObject* next = EffectManager::SpawnVentPortalEfxPrefab({1, 0, 1}, 2.25f);
  // The old portals had 1.75 s left when Init came. After 2.0 s a timer that survived would have
  // fired, while the new portal still has 0.25 s of its own; the next 0.3 s then take it past 2.25
  // s.
  world.StepSeconds(2.0f);
  EXPECT_TRUE(next->activeInHierarchy()) << "an old timer took the new portal away";
  world.StepSeconds(0.3f);
  EXPECT_FALSE(next->activeInHierarchy());
}

TEST_F(StageLookTest, CameraGlidesToTheFirstScannerOnUnscaledTimeAndFollowsAgainAtReady) {
  player->transform().localPosition = {1, 0, 1};
  CameraController* rig = CameraRigTemplate::Build(world.scene(), player);
  world.StepFrames(2);
  EXPECT_NEAR(glm::distance(rig->transform()->position(), glm::vec3(1, 0, 1)), 0.0f, 1e-4f) << "follows";

  GameObject* scanner = world.scene().CreateGameObject("Scanner");
  scanner->transform().localPosition = {6, 0, 5};
  GameObject* other = world.scene().CreateGameObject("Other");
  other->transform().localPosition = {-6, 0, -5};
  // With the scale at zero, scaled time stands still, so the camera can reach the scanner only if
  // its glide runs on unscaled time.
  world.time().timeScale = 0.0f;  // the game is frozen while the stage is lost
  MessageEnemyScanDie first;
  first.scanner = scanner;
  MessageEnemyScanDie second;
  second.scanner = other;
  EventDispatcher::Instance().PostEvent(EventID::OnEnemyScanDie, first);
  EventDispatcher::Instance().PostEvent(EventID::OnEnemyScanDie, second);  // same frame: ignored
  // Following stops as soon as the event is posted, before any step.
  EXPECT_FALSE(rig->isFollowing);
  world.StepSeconds(0.0f);
  for (int i = 0; i < 40; ++i) world.Step();
  // The two scanners lie on opposite sides of the origin, so a camera that had taken the second
  // event would be far from this point.
  EXPECT_NEAR(glm::distance(rig->transform()->position(), glm::vec3(6, 0, 5)), 0.0f, 1e-3f);
  EXPECT_FLOAT_EQ(rig->positionConstraint->weight, 0.0f);
  // With the constraint's weight at 0, moving the player must not pull the camera off the scanner.
  player->transform().localPosition = {2, 0, 2};
  world.Step();
  EXPECT_NEAR(glm::distance(rig->transform()->position(), glm::vec3(6, 0, 5)), 0.0f, 1e-3f)
      << "no longer following";

  world.time().timeScale = 1.0f;
  Enter(GameState::Ready);
  world.Step();
  EXPECT_TRUE(rig->isFollowing);
  // The player moved to (2, 0, 2) while the camera was not following; one step after Ready the
  // camera is there, with no glide back.
  EXPECT_NEAR(glm::distance(rig->transform()->position(), glm::vec3(2, 0, 2)), 0.0f, 1e-4f);
}

TEST_F(StageLookTest, GameOverFlightsShopAndMapCameras) {
  CameraController* rig = CameraRigTemplate::Build(world.scene(), player);
  world.Step();  // the rig starts listening when it starts
  GameObject* found = rig->gameoverCameraAnim->gameObject();
  GameObject* late = rig->gameoverCameraAnim2->gameObject();
  struct Case {
    Payload cause;
    GameObject* shown;
  };
  // The payload of the game over picks the camera: one for a scanned body, the other for a
  // finished schedule and also for the plain number 22. An empty payload or another number such as
  // 7 shows neither.
  const Case cases[] = {{EventID::OnEnemyScanDie, found},
                        {EventID::OnEnemyScheduleDone, late},
                        {22, late},
                        {Payload(), nullptr},
                        {7, nullptr}};
  for (const Case& c : cases) {
    // Going through Play makes each GameOver a real change of state and not a repeat of the last
    // one.
    Enter(GameState::Play);
    Enter(GameState::GameOver, c.cause);
    world.StepSeconds(0.5f);
    // Both cameras are checked in every case, so one left on from the case before fails here: the
    // second case needs the first camera to be off again.
    EXPECT_EQ(found->activeSelf(), c.shown == found);
    EXPECT_EQ(late->activeSelf(), c.shown == late);
    if (c.shown != nullptr) {
      PathAnimation* anim = c.shown == found ? rig->gameoverCameraAnim : rig->gameoverCameraAnim2;
      EXPECT_TRUE(anim->isPlaying());
      // A little under the 0.5 s that have passed, so the exact step in which the flight begins
      // does not matter.
      EXPECT_GT(anim->time(), 0.4f);
    }
  }
  Enter(GameState::Idle);
  EXPECT_FALSE(found->activeSelf());
  EXPECT_FALSE(late->activeSelf());
  EXPECT_FALSE(rig->gameoverCameraAnim->isPlaying());

  GameObject* shop = rig->shopCamera.Get();
  Enter(GameState::InShop);
  EXPECT_TRUE(shop->activeSelf());
  Enter(GameState::Idle);
  EXPECT_FALSE(shop->activeSelf());
  // Leaving the shop must also give the camera back to the player, with the constraint at full
  // weight.
  EXPECT_TRUE(rig->isFollowing);
  EXPECT_FLOAT_EQ(rig->positionConstraint->weight, 1.0f);

  GameObject* map = rig->minimapCamera.Get();
  EXPECT_FALSE(map->activeSelf());
  // The map camera is switched by its own events, with no change of game state.
  EventDispatcher::Instance().PostEvent(EventID::OnMapShow);
  EXPECT_TRUE(map->activeSelf());
  EventDispatcher::Instance().PostEvent(EventID::OnMapHide);
  EXPECT_FALSE(map->activeSelf());
}

}  // namespace
}  // namespace lurk
