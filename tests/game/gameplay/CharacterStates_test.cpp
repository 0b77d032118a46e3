/*
 * Puts one character at a time through its states and checks the events posted, the requests made
 * to the character and the moment each state calls OnDone. A test builds a state, hooks its
 * callbacks, hands it to the character's machine and steps the world, which updates the current
 * state each frame. Callbacks are hooked before the state is entered, and they often change state
 * themselves, so the machine must bear being changed from within an update.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "CharacterFixture.h"
#include "engine/log/Log.h"
#include "game/gameplay/AttackingFiniteState.h"
#include "game/gameplay/DieFiniteState.h"
#include "game/gameplay/EnemyStandingFiniteState.h"
#include "game/gameplay/PlayerStandingFiniteState.h"
#include "game/gameplay/ScareFiniteState.h"
#include "game/gameplay/TeleportingInFiniteState.h"
#include "game/gameplay/TeleportingOutFiniteState.h"
#include "game/gameplay/TimerFiniteState.h"
#include "game/gameplay/UseItemFiniteState.h"
#include "game/gameplay/WaitingFiniteState.h"
#include "game/gameplay/WorkingFiniteState.h"

namespace lurk::testing {
namespace {

TEST_F(CharacterTest, CharacterWithoutAnimatorIsRefusedWithItsPathAndStillRuns) {
  GameObject* crew = world.scene().CreateGameObject("Crew");
  // Placed under a parent, so that the logged path shows both names.
  GameObject* broken = world.scene().CreateGameObject("Crew_07", &crew->transform());
  LogCapture log(LogLevel::Error);
  TestCharacter* c = broken->AddComponent<TestCharacter>();  // wakes: logs, nothing is thrown
  EXPECT_EQ(log.Count("[Check] Crew/Crew_07: Crew_07 => Animator is not exist!!!"), 1);
  EXPECT_EQ(c->anim, nullptr);
  c->ResetTriggerAnimation({1, 2});  // every animation call is safe without an animator
  world.StepFrames(3);
}

TEST_F(CharacterTest, MachineEntersAndExitsInOrderWithTheStateAsPayload) {
  TestCharacter* c = MakeCharacter();
  auto a = std::make_shared<WaitingFiniteState>(c, &c->fsm, 5.0f);
  auto b = std::make_shared<WaitingFiniteState>(c, &c->fsm, 5.0f);
  c->fsm.ChangeState(a);  // empty machine: enter only
  c->fsm.ChangeState(b);
  c->fsm.Clear();        // nothing exited
  c->fsm.Initialize(a);  // nothing exited
  // The first change posts one event, the second two (exit, then enter), Clear none and Initialize
  // one: 1 + 2 + 0 + 1 = 4.
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].id, EventID::OnFSMStateEnter);
  EXPECT_EQ(events[0].state, a.get());
  EXPECT_EQ(events[1].id, EventID::OnFSMStateExit);
  EXPECT_EQ(events[1].state, a.get());
  EXPECT_EQ(events[2].id, EventID::OnFSMStateEnter);
  EXPECT_EQ(events[2].state, b.get());
  EXPECT_EQ(events[3].state, a.get());
  EXPECT_EQ(c->CurrentState(), a.get());
}

TEST_F(CharacterTest, TimerOfTotalZeroIsDoneAtOnceWithoutProgress) {
  TestCharacter* c = MakeCharacter();
  auto timer = std::make_shared<TimerFiniteState>(c, &c->fsm, 0.0f);
  int done = 0;
  timer->OnDone = [&] { ++done; };
  c->fsm.Initialize(timer);
  world.StepFrames(5);
  // Five frames run but the timer reports once. Its progress stays at 0, so a total of zero never
  // ends up as a divisor.
  EXPECT_EQ(done, 1);
  EXPECT_EQ(Count(EventID::OnFSMStateUpdate), 0);
  EXPECT_FLOAT_EQ(timer->process(), 0.0f);
}

TEST_F(CharacterTest, TimerProgressStartsAtZeroStaysBelowOneAndStopsWhenPaused) {
  TestCharacter* c = MakeCharacter();
  auto timer = std::make_shared<TimerFiniteState>(c, &c->fsm, 0.5f);
  int done = 0;
  timer->OnDone = [&] { ++done; };
  c->fsm.Initialize(timer);
  world.StepFrames(10);
  // Frames go on but game time stands still. A hundred of them would far outlast the half second
  // if the timer counted frames or real time.
  world.time().timeScale = 0.0f;
  const float frozen = timer->elapsedTime;
  world.StepFrames(100);
  EXPECT_FLOAT_EQ(timer->elapsedTime, frozen);
  EXPECT_EQ(done, 0);
  world.time().timeScale = 1.0f;
  world.StepFrames(40);
  EXPECT_EQ(done, 1);

  std::vector<float> progress;
  for (const StateEvent& e : events) {
    if (e.id == EventID::OnFSMStateUpdate) progress.push_back(e.process);
  }
  ASSERT_GE(progress.size(), 2u);
  EXPECT_FLOAT_EQ(progress.front(), 0.0f);
  // Progress never posts a full 1; the end is told by OnDone alone, so a bar has to be cleared on
  // that or on the exit.
  EXPECT_LT(progress.back(), 1.0f);
  // Paused frames post progress too, but never move it on.
  for (std::size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i], progress[i - 1]);
}

TEST_F(CharacterTest, TimerWhoseOnDoneChangesStateIsDoneOnce) {
  TestCharacter* c = MakeCharacter();
  auto first = std::make_shared<WaitingFiniteState>(c, &c->fsm, 0.1f);
  auto second = std::make_shared<WaitingFiniteState>(c, &c->fsm, 100.0f);
  int done = 0;
  // Replaces the state from inside its own update. The timer must not go on afterwards and report
  // a second time.
  first->OnDone = [&] {
    ++done;
    c->fsm.ChangeState(second);
  };
  c->fsm.Initialize(first);
  world.StepFrames(60);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(c->CurrentState(), second.get());
  // Both waits use the same flag, so the first has to be left before the second is entered, or the
  // exit could switch off what the entry had just set.
  EXPECT_TRUE(c->anim->GetBool(Animator::StringToHash("IsWaiting")));  // the second wait's

  // A state dropped by its owner while it replaces itself survives its own update.
  auto dropped = std::make_shared<UseItemFiniteState>(c, &c->fsm);
  // The owning pointer is moved into the machine below, so the test keeps a plain one just to hook
  // OnDone. It must not be used after the change of state, when the object may be gone.
  UseItemFiniteState* raw = dropped.get();
  raw->OnDone = [c, second] { c->fsm.ChangeState(second); };
  c->fsm.ChangeState(std::move(dropped));
  world.StepFrames(100);
  EXPECT_EQ(c->CurrentState(), second.get());
}

TEST_F(CharacterTest, WorkingTimerIsFrozenWhilePushedAwayAndTheCrewWalksBack) {
  TestCharacter* c = MakeCharacter();
  c->transform()->SetPosition({2, 0, 3});
  auto work = std::make_shared<WorkingFiniteState>(c, &c->fsm, 10.0f, WorkType::CODE);
  c->fsm.Initialize(work);
  world.StepFrames(30);
  EXPECT_GT(work->elapsedTime, 0.4f);
  // The place of work is taken on entry, so the character has to stand there before the state
  // starts.
  EXPECT_EQ(work->origin, glm::vec3(2, 0, 3));

  // Across the floor this is sqrt(0.3² + 0.3²), about 0.42 m, so work goes on; counting the 5 m of
  // height would stop it.
  c->transform()->SetPosition({2.3f, 5.0f, 3.3f});  // within 0.5 m horizontally, height ignored
  const float atEdge = work->elapsedTime;
  world.Step();
  EXPECT_GT(work->elapsedTime, atEdge);

  c->transform()->SetPosition({3, 0, 3});
  const float pushed = work->elapsedTime;
  // Taken as a base, so the check below counts the new requests only: one for each of the 20
  // frames, each back to the place of work.
  const int walks = c->goToCalls;
  world.StepFrames(20);
  EXPECT_FLOAT_EQ(work->elapsedTime, pushed);
  EXPECT_EQ(c->goToCalls, walks + 20);
  EXPECT_EQ(c->lastDestination, glm::vec3(2, 0, 3));

  c->transform()->SetPosition({2, 0, 3});
  world.Step();
  EXPECT_GT(work->elapsedTime, pushed);
  c->fsm.ChangeState(std::make_shared<WaitingFiniteState>(c, &c->fsm, 1.0f));
  EXPECT_FALSE(c->anim->GetBool(Animator::StringToHash("IsWorking")));
}

TEST_F(CharacterTest, WalkArrivesOnceAndKeepsSteering) {
  TestCharacter* c = MakeCharacter();
  auto walk = std::make_shared<EnemyStandingFiniteState>(c, &c->fsm, glm::vec3(5, 0, 0));
  int done = 0;
  walk->OnDone = [&] { ++done; };
  c->fsm.Initialize(walk);
  EXPECT_EQ(c->goToCalls, 1);
  world.StepFrames(3);
  EXPECT_EQ(done, 0);
  // Stops 0.4 m short of the goal, which already counts as arrived.
  c->transform()->SetPosition({4.6f, 0, 0});
  world.StepFrames(3);
  EXPECT_EQ(done, 1);
  // One request on entry and one in each of the six frames, before and after arrival: 1 + 3 + 3 =
  // 7. OnDone came once, though three frames were spent at the goal.
  EXPECT_EQ(c->goToCalls, 7);
  const int resets = c->resets;
  c->fsm.ChangeState(std::make_shared<WaitingFiniteState>(c, &c->fsm, 1.0f));
  EXPECT_EQ(c->resets, resets + 1);  // leaving the floor state stops the character
}

TEST_F(CharacterTest, ScareTurnsTowardsThePointUnlessItsHeightIsMinusOne) {
  TestCharacter* c = MakeCharacter();
  const glm::vec3 before = c->transform()->forward();
  // A height of -1 marks a scare with no place to look at, so the 10 m along x is ignored and the
  // direction stays zero.
  auto still = std::make_shared<ScareFiniteState>(c, &c->fsm, glm::vec3(10, -1, 0));
  EXPECT_EQ(still->direction, glm::vec3(0.0f));
  c->fsm.Initialize(still);
  world.StepFrames(30);
  EXPECT_NEAR(glm::length(c->transform()->forward() - before), 0.0f, 1e-5f);

  auto turn = std::make_shared<ScareFiniteState>(c, &c->fsm, glm::vec3(10, 3, 0));
  // The height is dropped before the length is set to 1. Kept in, the 3 m would give 10 /
  // sqrt(109), about 0.96.
  EXPECT_NEAR(turn->direction.x, 1.0f, 1e-5f);
  c->fsm.ChangeState(turn);
  world.StepFrames(60);
  EXPECT_NEAR(c->transform()->forward().x, 1.0f, 1e-3f);
  EXPECT_TRUE(c->GetStateInfo().IsName("Scare"));
}

TEST_F(CharacterTest, DieSetsTheFallAndTheGraphFollows) {
  for (DieType type : {DieType::GUN, DieType::BAZOOKA}) {
    TestCharacter* c = MakeCharacter();
    c->fsm.Initialize(std::make_shared<DieFiniteState>(c, &c->fsm, type));
    // Set on entry, before any step, so the graph finds both trigger and type in its first frame.
    EXPECT_FLOAT_EQ(c->anim->GetFloat(Animator::StringToHash("DieType")), static_cast<float>(type));
    world.Step();
    EXPECT_TRUE(c->GetStateInfo().IsName(type == DieType::GUN ? "Die_Gun" : "Die_Bazooka"));
  }
}

TEST_F(CharacterTest, UseItemAndVentOutAreDoneAfterTheirAnimationEveryFrame) {
  TestCharacter* c = MakeCharacter();
  auto use = std::make_shared<UseItemFiniteState>(c, &c->fsm);
  int done = 0;
  use->OnDone = [&] { ++done; };
  c->fsm.Initialize(use);
  world.StepSeconds(1.1f);
  // The clip ends somewhere between 1.1 and 1.3 s after entry.
  EXPECT_EQ(done, 0);
  world.StepSeconds(0.2f);
  EXPECT_GE(done, 1);
  const int first = done;
  world.StepFrames(5);
  // Unlike the timers, this state calls OnDone in every frame once its clip is over. An owner that
  // does not change state there is called again and again.
  EXPECT_EQ(done, first + 5);

  auto out = std::make_shared<TeleportingOutFiniteState>(c, &c->fsm);
  int outDone = 0;
  out->OnDone = [&] { ++outDone; };
  c->fsm.ChangeState(out);
  world.StepSeconds(0.7f);
  EXPECT_EQ(outDone, 0);
  world.StepSeconds(0.1f);
  EXPECT_GE(outDone, 1);
}

TEST_F(CharacterTest, VentInHidesTheMeshSlidesToTheDestinationThenShowsIt) {
  TestCharacter* c = MakeCharacter();
  auto in = std::make_shared<TeleportingInFiniteState>(c, &c->fsm, 0.5f, glm::vec3(4, 0, 0));
  int done = 0;
  in->OnDone = [&] { ++done; };
  c->fsm.Initialize(in);
  // The clip plays first, with the mesh still shown. By 1.0 s the mesh is hidden and the slide of
  // 0.5 s has begun, and by 1.6 s it has ended.
  world.StepSeconds(0.7f);
  EXPECT_FALSE(in->moving);
  EXPECT_EQ(Count(EventID::OnMeshTurn), 0);
  world.StepSeconds(0.3f);
  EXPECT_TRUE(in->moving);
  EXPECT_EQ(Count(EventID::OnMeshTurn), 1);
  EXPECT_EQ(events.back().process, 0.0f);  // hidden
  EXPECT_EQ(done, 0);
  world.StepSeconds(0.6f);
  EXPECT_EQ(done, 1);
  EXPECT_NEAR(c->transform()->position().x, 4.0f, 1e-4f);
  c->fsm.ChangeState(std::make_shared<TeleportingOutFiniteState>(c, &c->fsm));
  EXPECT_EQ(Count(EventID::OnMeshTurn), 2);
  // The last event is the entry of the next state, so the one before it is the mesh coming back.
  // Leaving the state is what shows the mesh, so a state dropped midway must still be exited.
  EXPECT_EQ(events[events.size() - 2].process, 1.0f);  // shown again, before the next state enters
}

TEST_F(CharacterTest, AttackStrikesAtItsTimingUnlessTheJoystickMovesFirst) {
  struct Case {
    const char* name;
    float moveAt;  // seconds into the cycle the joystick moves; < 0: never
    int blows;
    bool interrupted;
  };
  // The blow falls 0.25 s into the cycle. Moving at 0.1 s cancels it, while moving at 0.5 s is too
  // late to take it back; the cycle ends once in all three cases.
  const Case cases[] = {
      {"full cycle", -1.0f, 1, false},
      {"moved before the blow", 0.1f, 0, true},
      {"moved after the blow", 0.5f, 1, true},
  };
  for (const Case& cs : cases) {
    TestCharacter* c = MakeCharacter();
    InputManager* joystick = MakeJoystick();
    // The fixture gives the character the crew graph, but Attack_Knife belongs to the player's.
    c->anim->SetController(PlayerAnimatorController());
    AttackData knife{AttackType::Knife, 1.0f, 0.25f};
    auto attack = std::make_shared<AttackingFiniteState>(c, &c->fsm, knife);
    auto stand = std::make_shared<PlayerStandingFiniteState>(c, &c->fsm);
    int blows = 0, done = 0, turns = 0;
    attack->OnAttack = [&](AttackType t) {
      EXPECT_EQ(t, AttackType::Knife);
      ++blows;
    };
    // Called while the attack runs, so the striker can keep facing its target; the test asks only
    // that it happens at all.
    attack->LookAtTarget = [&] { ++turns; };
    attack->OnDone = [&] {
      ++done;
      c->fsm.ChangeState(stand);
    };
    c->fsm.Initialize(attack);
    world.Step();
    EXPECT_TRUE(c->GetStateInfo().IsName("Attack_Knife")) << cs.name;
    if (cs.moveAt >= 0.0f) {
      world.StepSeconds(cs.moveAt);
      joystick->speed = 1.0f;
    }
    // Longer than the cycle's one second, so an attack that is not interrupted also finishes.
    world.StepSeconds(1.2f);
    EXPECT_EQ(blows, cs.blows) << cs.name;
    EXPECT_EQ(done, 1) << cs.name;
    EXPECT_GT(turns, 0) << cs.name;
    EXPECT_EQ(c->CurrentState(), stand.get()) << cs.name;
    // Each case makes its own joystick and character. The old ones are removed and a step is run,
    // so the next attack cannot read a joystick left at speed 1.
    world.scene().Destroy(joystick->gameObject());
    world.scene().Destroy(c->gameObject());
    world.Step();
  }
}

TEST_F(CharacterTest, StandingWalksWithTheJoystickAboveItsThreshold) {
  TestCharacter* c = MakeCharacter();
  InputManager* joystick = MakeJoystick();
  c->fsm.Initialize(std::make_shared<PlayerStandingFiniteState>(c, &c->fsm));
  joystick->speed = 1.0f;
  // Has length 5, so the character must receive (0.6, 0, 0.8): only the heading is passed on, and
  // the pace comes from speed.
  joystick->director = glm::vec3(3, 0, 4);
  world.Step();
  EXPECT_FLOAT_EQ(c->lastSpeed, 1.0f);
  EXPECT_NEAR(c->lastDirector.x, 0.6f, 1e-5f);
  EXPECT_NEAR(c->lastDirector.z, 0.8f, 1e-5f);
  // Below the threshold both speed and direction are sent as zero, so a slight touch stops the
  // character instead of letting it creep.
  joystick->speed = 0.1f;
  world.Step();
  EXPECT_FLOAT_EQ(c->lastSpeed, 0.0f);
  EXPECT_EQ(c->lastDirector, glm::vec3(0.0f));
  joystick->speed = 1.0f;
  // A zero vector has no heading, and scaling it to length 1 would divide by zero; it must arrive
  // as zero even at full speed.
  joystick->director = glm::vec3(0.0f);
  world.Step();
  EXPECT_EQ(c->lastDirector, glm::vec3(0.0f));
}

TEST_F(CharacterTest, FixedUpdateRunsOnlyDuringPlayAndResetKeepsFallingSpeed) {
  // A state that does nothing but count its fixed updates.
  struct Counting : FiniteState {
    using FiniteState::FiniteState;
    void DoFixedUpdate() override { ++fixed; }
    int fixed = 0;
  };
  TestCharacter* c = MakeCharacter();
  auto s = std::make_shared<Counting>(c, &c->fsm);
  c->fsm.Initialize(s);
  world.StepFrames(10);
  EXPECT_EQ(s->fixed, 0);
  GameStateManager::Play();
  world.StepFrames(10);
  // No exact number, since fixed steps need not match frames one to one.
  EXPECT_GT(s->fixed, 0);

  auto* body = c->gameObject()->GetComponent<Rigidbody>();
  ASSERT_EQ(c->rigid, body);
  body->SetVelocity(glm::vec3(3, -2, 1));
  // Clears the sideways speed and keeps the fall: (3, -2, 1) becomes (0, -2, 0). Clearing y as
  // well would hold a falling character up at each reset.
  c->ResetMoveParams();
  EXPECT_EQ(body->velocity(), glm::vec3(0, -2, 0));
}

}  // namespace
}  // namespace lurk::testing
