/*
 * Sets crew members, bodies, walls and an impostor into a stepped world and checks three results:
 * who reports a body in sight, when the attack range announces the impostor, and what the panel
 * over a member shows. A test places its objects, starts play, steps the world and then reads the
 * reports, the event counts or the last posted event. Sight and range need steps to take effect,
 * while the panel answers a posted event or a state change at once, so many panel checks have no
 * step before them.
 */
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/object/Check.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/core/MessageFSMUpdate.h"
#include "game/gameplay/CrewFixture.h"
#include "game/gameplay/GameLayers.h"
#include "game/gameplay/HUDCharacter.h"
#include "game/gameplay/InteractRadaEnemy.h"
#include "game/gameplay/ScareFiniteState.h"
#include "game/gameplay/WaitingFiniteState.h"
#include "game/gameplay/WorkingFiniteState.h"

namespace lurk::testing {
namespace {

// The sight sits at or below the member's object, so it is searched for through the children. The
// callers use the result unchecked, so the member passed in must carry one.
InteractRadaEnemy* Eyes(EnemyController* e) {
  return e->gameObject()->GetComponentInChildren<InteractRadaEnemy>();
}
HUDCharacter* Hud(EnemyController* e) { return e->gameObject()->GetComponentInChildren<HUDCharacter>(); }

// The watcher stands at the origin and the body 4 m along x, so the line of sight runs along z = 0
// and the wall's place alone decides the result.
TEST_F(CrewTest, ABodyInSightIsReportedOnceUnlessAWallStandsBetween) {
  struct Case {
    const char* name;
    bool wall;
    // Read only when wall is true; the open floor row leaves it at zero.
    glm::vec3 wallAt;
    bool reported;
  };
  // The wall is 3 m wide in z. At z = 0 it crosses the line; at z = 3 it covers z from 1.5 to 4.5
  // and leaves the line open, so a wall merely nearby must not stop the report.
  const Case cases[] = {
      {"open floor", false, {}, true},
      {"wall between", true, {2, 0, 0}, false},
      {"wall beside the line", true, {2, 0, 3}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one world and one log. Without the clearing and the return to idle, a later
    // case would start in play with the reports of the one before it.
    posted.clear();
    GameStateManager::Idle();
    EnemyController* watcher = Crew({0, 0, 0});
    EnemyController* body = Body({4, 0, 0});
    std::vector<GameObject*> walls;
    if (c.wall) walls.push_back(Wall(c.wallAt, {0.5f, 3.0f, 3.0f}));
    world.StepFrames(5);
    EXPECT_TRUE(Reports().empty()) << "nothing is reported before play";

    StartPlay();
    world.StepSeconds(1.0f);
    const auto reports = Reports();
    if (c.reported) {
      // An assertion, not an expectation, because the next lines index the first report.
      ASSERT_EQ(reports.size(), 1u);
      EXPECT_EQ(reports[0]->scanner.Get(), watcher->gameObject());
      EXPECT_EQ(reports[0]->victim.Get(), body->gameObject());
    } else {
      EXPECT_TRUE(reports.empty());
    }
    // The next case puts its own watcher on the same spot, so this one's objects are destroyed and
    // a step is run before it begins.
    for (EnemyController* e : {watcher, body}) world.scene().Destroy(e->gameObject());
    for (GameObject* w : walls) world.scene().Destroy(w);
    world.Step();
  }
}

// Two bodies lie in view, yet one report is expected: the scanned flag shuts the watcher's eyes
// after the first find.
TEST_F(CrewTest, OneReportPerSpawnAndAnotherAfterRespawning) {
  EnemyController* watcher = Crew({0, 0, 0});
  Body({3, 0, 0});
  Body({0, 0, 3});
  StartPlay();
  world.StepSeconds(1.0f);
  EXPECT_EQ(Reports().size(), 1u);
  EXPECT_TRUE(Eyes(watcher)->scanned);

  // Switching the object off and on and calling Init stands for a respawn. Both bodies still lie
  // there, so the cleared flag leads to a second report; the log is not emptied, hence a total of
  // 2.
  watcher->gameObject()->SetActive(false);
  watcher->gameObject()->SetActive(true);
  watcher->Init({0, 0, 0});
  EXPECT_FALSE(Eyes(watcher)->scanned);
  world.StepSeconds(1.0f);
  EXPECT_EQ(Reports().size(), 2u);
}

// Three candidates lie 2, 3 and 4 m from the watcher: a living member, a hidden body and a plain
// body. The farthest is the one that must be named, so nearness cannot explain the result.
TEST_F(CrewTest, HiddenBodiesAndTheLivingAreNeverReportedAndTheDeadSeeNothing) {
  EnemyController* watcher = Crew({0, 0, 0});
  Blind(Crew({2, 0, 0}, 2));  // a living member close by (its own eyes shut)
  EnemyController* hidden = Body({-3, 0, 0});
  hidden->DoHidden();
  EnemyController* deadWatcher = Body({0, 0, 4});
  Eyes(watcher)->ignoreScan = false;
  StartPlay();
  world.StepSeconds(2.0f);
  const int sightLayer = physics.layers().NameToLayer(CrewTemplates::SIGHT_LAYER);
  // The two exclusions rest on the layer table: sight does not meet these layers at all, so such
  // objects never reach the scan. Changing the table changes who can be seen.
  EXPECT_FALSE(physics.layers().Meet(sightLayer, GameLayers::DieHidden));
  EXPECT_FALSE(physics.layers().Meet(sightLayer, GameLayers::Enemy));
  // Only the dead watcher's body is in view of the living watcher; the dead one reports nothing.
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0]->victim.Get(), deadWatcher->gameObject());
  EXPECT_EQ(Reports()[0]->scanner.Get(), watcher->gameObject());
}

TEST_F(CrewTest, LightsOffHalvesTheLivingMembersSightUntilTheyRespawn) {
  EnemyController* watcher = Crew({0, 0, 0});
  // Stands for the dead when the lights go out: its radius must stay whole. It lies about 11.3 m
  // from the watcher, beyond the halved reach, so it adds no report later.
  EnemyController* dead = Body({-8, 0, -8});
  auto* sight = Eyes(watcher)->sphereCollider;
  ASSERT_FLOAT_EQ(sight->radius, CrewTemplates::kSightRadius);
  EXPECT_FLOAT_EQ(Eyes(watcher)->originRadius, CrewTemplates::kSightRadius);

  // Posted twice on purpose. The half is taken from originRadius, so the second click changes
  // nothing; halving the current radius would leave a quarter.
  EventDispatcher::Instance().PostEvent(EventID::OnUILightOffClick);
  EventDispatcher::Instance().PostEvent(EventID::OnUILightOffClick);
  EXPECT_FLOAT_EQ(sight->radius, CrewTemplates::kSightRadius * 0.5f);
  EXPECT_FLOAT_EQ(Eyes(dead)->sphereCollider->radius, CrewTemplates::kSightRadius);

  // A body at 7 m is out of reach in the dark, one at 4 m is not.
  EnemyController* far = Body({7, 0, 0});
  StartPlay();
  world.StepSeconds(1.0f);
  EXPECT_TRUE(Reports().empty());
  // The body at 7 m is still there, so the check on the victim shows that the nearer one caused
  // the report.
  EnemyController* near = Body({0, 0, 4});
  world.StepSeconds(1.0f);
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0]->victim.Get(), near->gameObject());
  (void)far;

  // Coming back to life restores the full radius on the same collider, so the pointer taken at the
  // start still serves.
  watcher->gameObject()->SetActive(false);
  watcher->gameObject()->SetActive(true);
  EXPECT_FLOAT_EQ(sight->radius, CrewTemplates::kSightRadius);
}

TEST_F(CrewTest, TheAttackRangeMeetsOnlyTheImpostor) {
  EnemyController* e = Crew({0, 0, 0});
  GameObject* player = world.scene().CreateGameObject("Player");
  player->layer = GameLayers::Player;
  player->transform().localPosition = {8, 0, 0};
  auto* body = player->AddComponent<Rigidbody>();
  player->AddComponent<CapsuleCollider>()->radius = 0.45f;
  // It stands 2 m from the first member, so a range that met crew would post here. When the
  // impostor later comes to x = 2 it is 4 m from this one, and only the first member may answer.
  Crew({-2, 0, 0}, 2);  // another member inside the range, the impostor outside its own
  StartPlay();
  world.StepFrames(5);
  EXPECT_EQ(Count(EventID::OnPlayerInSide), 0);

  player->transform().SetPosition({2, 0, 0});
  // Drops the speed the body gathered in the earlier frames, so that it stays where it was put.
  body->SetVelocity(glm::vec3(0.0f));
  world.StepFrames(3);
  ASSERT_EQ(Count(EventID::OnPlayerInSide), 1);
  // The payload names the member whose range was entered, not the impostor. Reading the last entry
  // relies on nothing else being posted after it.
  EXPECT_EQ(posted.back().payload.Get<Ref<GameObject>>()->Get(), e->gameObject());
  player->transform().SetPosition({9, 0, 0});
  world.StepFrames(3);
  ASSERT_EQ(Count(EventID::OnPlayerOutSide), 1);
  EXPECT_EQ(posted.back().payload.Get<Ref<GameObject>>()->Get(), e->gameObject());
}

TEST_F(CrewTest, TheBarColourFollowsTheTaskTime) {
  EnemyController* e = Crew({0, 0, 0});
  HUDCharacter* hud = Hud(e);
  // The rows sit on and just past each limit: 3.0 is still red and 3.5 green, 6.0 is still green
  // and 6.5 blue, so a limit belongs to the shorter band.
  const struct {
    float time;
    glm::vec4 color;
  } cases[] = {{0.5f, {1, 0, 0, 1}},
               {3.0f, {1, 0, 0, 1}},
               {3.5f, {0, 1, 0, 1}},
               {6.0f, {0, 1, 0, 1}},
               {6.5f, {0, 0, 1, 1}}};
  for (const auto& c : cases) EXPECT_EQ(hud->GetColorByTime(c.time), c.color) << c.time << " s";
}

TEST_F(CrewTest, TheHudFollowsItsOwnMembersWorkAndScare) {
  EnemyController* e = Crew({0, 0, 0});
  EnemyController* other = Crew({5, 0, 0}, 2);
  GameObject* camera = world.scene().Find("Camera");
  camera->transform().SetEulerAngles({60, 30, 0});
  // The panel picks up the camera's turn as the world runs, so a step must come between turning
  // the camera and comparing.
  world.Step();
  HUDCharacter* hud = Hud(e);
  EXPECT_FALSE(hud->gfx->activeSelf());
  EXPECT_EQ(hud->cameraGO, camera);
  const glm::quat turned = hud->transform()->rotation(), wanted = camera->transform().rotation();
  // A quaternion and its negative are the same rotation, so the absolute value of the dot product
  // is compared with 1.
  EXPECT_NEAR(std::abs(glm::dot(turned, wanted)), 1.0f, 1e-4f) << "the panel faces like the camera";

  auto work = std::make_shared<WorkingFiniteState>(e, &e->fsm, 6.5f, WorkType::WATER);
  e->fsm.ChangeState(work);
  EXPECT_TRUE(hud->gfx->activeSelf());
  EXPECT_EQ(hud->imgProcess->color, hud->longTimeColor);
  EXPECT_FLOAT_EQ(hud->imgProcess->fillAmount, 0.0f);
  ASSERT_NE(hud->imgIcon->sprite, nullptr);
  EXPECT_EQ(hud->imgIcon->sprite->name, "work-3");
  world.StepSeconds(1.0f);
  // One second of 6.5 fills about 0.154 of the bar. The tolerance of 0.02 allows for some 0.13 s
  // of frame rounding.
  EXPECT_NEAR(hud->imgProcess->fillAmount, 1.0f / 6.5f, 0.02f);

  // Another member's states leave this HUD alone.
  other->fsm.ChangeState(std::make_shared<WaitingFiniteState>(other, &other->fsm, 2.0f));
  world.Step();
  EXPECT_TRUE(hud->gfx->activeSelf());
  EXPECT_NEAR(hud->imgProcess->fillAmount, 1.0f / 6.5f, 0.03f);

  e->fsm.ChangeState(std::make_shared<WaitingFiniteState>(e, &e->fsm, 2.0f));
  EXPECT_FALSE(hud->gfx->activeSelf());
  e->fsm.ChangeState(std::make_shared<ScareFiniteState>(e, &e->fsm, glm::vec3(0, -1, 0)));
  EXPECT_TRUE(hud->gfx->activeSelf());
  EXPECT_EQ(hud->imgIcon->sprite, hud->scareIcon);
  // Puts the panel away again, so that seeing it after the lights go out proves the new scare and
  // not the old one.
  e->fsm.ChangeState(std::make_shared<WaitingFiniteState>(e, &e->fsm, 2.0f));

  // Lights off startles every living member; a body (hidden or not) shows nothing, or the icon
  // would tell the player where it lies.
  EnemyController* body = Body({-5, 0, 0});
  EnemyController* hidden = Body({-5, 0, 4});
  hidden->DoHidden();
  // Lets the panels of the two new bodies start before the event reaches them.
  world.Step();
  EventDispatcher::Instance().PostEvent(EventID::OnUILightOffClick);
  EXPECT_TRUE(hud->gfx->activeSelf());
  EXPECT_TRUE(Hud(other)->gfx->activeSelf());
  EXPECT_EQ(Hud(other)->imgIcon->sprite, Hud(other)->scareIcon);
  EXPECT_FALSE(Hud(body)->gfx->activeSelf());
  EXPECT_FALSE(Hud(hidden)->gfx->activeSelf());
  // A member killed while startled loses the icon with its life.
  other->DoHit(AttackType::Knife);
  EXPECT_FALSE(Hud(other)->gfx->activeSelf());
}

TEST_F(CrewTest, TheAttackButtonShowsOnlyDuringPlayAndAsksToStrikeItsMember) {
  EnemyController* e = Crew({0, 0, 0});
  world.Step();
  HUDCharacter* hud = Hud(e);
  GameObject* button = hud->btnAttack->gameObject();
  const Payload me(Ref<GameObject>(e->gameObject()));
  auto post = [](EventID id, const Payload& p) { EventDispatcher::Instance().PostEvent(id, p); };

  // In each of these states the panel drops the event, though it names the right member.
  for (GameState s : {GameState::Ready, GameState::Pause, GameState::WaitGameOver}) {
    GameStateManager::SetCurrentState(s);
    post(EventID::OnPlayerInSide, me);
    EXPECT_FALSE(button->activeSelf()) << GameStateName(s);
  }
  // No impostor stands in range here, so starting play brings up no button, and the events dropped
  // above are not made good. The next event names another object and must be ignored too.
  GameStateManager::Play();
  post(EventID::OnPlayerInSide, Payload(Ref<GameObject>(world.scene().Find("Camera"))));
  EXPECT_FALSE(button->activeSelf());
  EXPECT_FALSE(hud->canvas->enabled()) << "an empty panel is not drawn";
  post(EventID::OnPlayerInSide, me);
  EXPECT_TRUE(button->activeSelf());
  EXPECT_TRUE(hud->canvas->enabled());

  posted.clear();
  ASSERT_TRUE(hud->btnAttack->Press());
  ASSERT_EQ(Count(EventID::OnUIAttackClick), 1);
  EXPECT_EQ(posted.back().payload.Get<Ref<GameObject>>()->Get(), e->gameObject());

  GameStateManager::Pause();
  // The event is lost while paused, so it has to be posted again after play resumes before the
  // button goes.
  post(EventID::OnPlayerOutSide, me);
  EXPECT_TRUE(button->activeSelf());  // left alone while paused
  GameStateManager::Play();
  post(EventID::OnPlayerOutSide, me);
  EXPECT_FALSE(button->activeSelf());

  post(EventID::OnPlayerInSide, me);
  e->DoHit(AttackType::Knife);
  EXPECT_FALSE(button->activeSelf());
  EXPECT_FALSE(hud->gfx->activeSelf());
  post(EventID::OnPlayerInSide, me);
  EXPECT_FALSE(button->activeSelf()) << "a body offers no attack";
}

TEST_F(CrewTest, AnImpostorAlreadyInReachWhenPlayStartsGetsTheAttackButton) {
  EnemyController* e = Crew({0, 0, 0});
  GameObject* button = Hud(e)->btnAttack->gameObject();
  GameObject* player = world.scene().CreateGameObject("Player");
  player->layer = GameLayers::Player;
  player->transform().localPosition = {2, 0, 0};
  player->AddComponent<Rigidbody>();
  player->AddComponent<CapsuleCollider>()->radius = 0.45f;
  GameStateManager::Ready();
  world.StepFrames(3);
  ASSERT_EQ(Count(EventID::OnPlayerInSide), 1) << "the impostor walked in before play";
  EXPECT_FALSE(button->activeSelf());

  // No step follows, so the button must come from the change of state itself: the range announces
  // again an impostor it already holds.
  GameStateManager::Play();
  EXPECT_TRUE(button->activeSelf()) << "in reach when play starts";

  // Out of reach at the next start of play: nothing to show.
  player->transform().SetPosition({9, 0, 0});
  world.StepFrames(3);
  EXPECT_FALSE(button->activeSelf());
  GameStateManager::Ready();
  GameStateManager::Play();
  EXPECT_FALSE(button->activeSelf());
  // One event came from walking in and one from the first start of play; the second start, with
  // the impostor 9 m away, added none.
  EXPECT_EQ(Count(EventID::OnPlayerInSide), 2);
}

TEST_F(CrewTest, AHudWithoutTheGameplayCameraIsRefusedWithItsPathAndStaysUnturned) {
  // Done before the member exists, because its panel looks for the camera by tag when it starts.
  // The object itself stays in the scene.
  world.scene().Find("Camera")->tag = "Untagged";
  LogCapture log(LogLevel::Error);
  EnemyController* e = Crew({0, 0, 0});
  world.Step();  // the HUD starts: it logs and goes on, nothing is thrown
  HUDCharacter* hud = Hud(e);
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(log.Count("Camera with tag 'MainCamera' is not exist!!!"), 1);
  EXPECT_TRUE(log.Contains("[Check] " + ScenePath(hud->gameObject()) + ": Camera with tag"));
  EXPECT_EQ(hud->cameraGO, nullptr);
  // Runs the panel for some frames with no camera to turn towards, which must pass without a
  // crash.
  world.StepFrames(3);
}

// The attack button needs a clear line: a crew member on the far side of a wall is in reach by
// distance but offers nothing until the impostor walks round the wall's end.
TEST_F(CrewTest, TheAttackButtonIsOfferedOnlyWithNoWallBetween) {
  EnemyController* e = Crew({0, 0, 0});
  // The wall covers z from -0.8 to 0.8 at x = 1.2. The line to (2, 0, 2) passes x = 1.2 at z =
  // 1.2, clear of its end, while the line to (2.4, 0, 0.1) passes at 0.05 and is blocked.
  Wall({1.2f, 0, 0}, {0.3f, 3.0f, 1.6f});
  GameObject* button = Hud(e)->btnAttack->gameObject();
  GameObject* player = world.scene().CreateGameObject("Player");
  player->layer = GameLayers::Player;
  player->transform().localPosition = {2.4f, 0, 0};
  player->AddComponent<Rigidbody>();
  player->AddComponent<CapsuleCollider>()->radius = 0.45f;
  StartPlay();
  struct Step {
    glm::vec3 at;
    bool offered;
    const char* where;
  };
  // The first four places are 2.4, 2.83, 2.4 and 2.0 m away, all in reach, so between them only
  // the line of sight changes and the button must follow without the range being left. The last is
  // refused by distance.
  const Step steps[] = {
      {{2.4f, 0, 0}, false, "behind the wall"},    {{2.0f, 0, 2.0f}, true, "round its end"},
      {{2.4f, 0, 0.1f}, false, "behind it again"}, {{-2.0f, 0, 0}, true, "on the open side"},
      {{6.0f, 0, 0}, false, "out of reach"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.where);
    player->transform().SetPosition(step.at);
    world.StepFrames(4);
    EXPECT_EQ(button->activeSelf(), step.offered);
  }
}

}  // namespace
}  // namespace lurk::testing
