/*
 * Drives crew members through their routes, deaths, scares and respawns in a stepped world and
 * checks the state each one ends up in. Members come from the CrewTest fixture, take their stops
 * through InitSchedule and begin to move once StartPlay has run; the tests then step frames and
 * compare the current state, the flags and the posted events. Blows go in through the event
 * dispatcher, so a death is also heard by the other members. The posted list grows through a test,
 * which is why tests that loop over cases clear it before counting.
 */
#include "game/gameplay/EnemyController.h"

#include <gtest/gtest.h>

#include "game/core/MessageAttack.h"
#include "game/gameplay/CrewFixture.h"
#include "game/gameplay/DieFiniteState.h"
#include "game/gameplay/EnemyStandingFiniteState.h"
#include "game/gameplay/GameLayers.h"
#include "game/gameplay/ScareFiniteState.h"
#include "game/gameplay/WaitingFiniteState.h"
#include "game/gameplay/WorkingFiniteState.h"

namespace lurk::testing {
namespace {

// The kind of state a crew member is in, for a failure message.
const char* StateName(const FiniteState* state) { return state != nullptr ? typeid(*state).name() : "none"; }

// Posts the blow as an event naming its victim, with a knife unless the test cares about the
// weapon. It is handled before the call returns: tests read isDead and deads straight afterwards
// without stepping a frame.
void Attack(GameObject* victim, AttackType type = AttackType::Knife) {
  MessageAttack m;
  m.attackType = type;
  m.victim = victim;
  EventDispatcher::Instance().PostEvent(EventID::OnAttackTarget, Payload(m));
}

// Null means either no current state or one of another type, so a null check alone does not tell a
// stopped member from a busy one; tests that need that compare CurrentState() itself.
template <typename S>
S* CurrentAs(const EnemyController* e) {
  return dynamic_cast<S*>(e->CurrentState());
}

TEST_F(CrewTest, RouteWalksWorksAndWaitsInOrderThenFinishes) {
  EnemyController* e = Crew({0, 0, 0});
  // The wait sits between two work stops, so an event posted by mistake for it would make the
  // count of finished tasks 3 instead of 2.
  e->InitSchedule({Point({2, 0, 0}, ScheduleType::WORK, 1.0f, WorkType::WATER),
                   Point({2, 0, 3}, ScheduleType::WAIT, 0.5f), Point({-1, 0, 2}, ScheduleType::WORK, 0.5f)});
  ASSERT_EQ(e->allStates.size(), 8u);  // start pause, three walks and stops, finish
  EXPECT_EQ(e->missionCount(), 3);
  EXPECT_EQ(e->CurrentState(), nullptr);  // nothing moves before play
  world.StepFrames(30);
  EXPECT_EQ(e->CurrentState(), nullptr);

  StartPlay();
  EXPECT_EQ(e->CurrentState(), e->allStates[0].get());
  ASSERT_TRUE(RunUntil([&] { return CurrentAs<WorkingFiniteState>(e) != nullptr; }, 5.0f));
  // A member counts as arrived within half a metre of its stop; the extra millimetre absorbs
  // rounding.
  EXPECT_LT(HorizontalDistance(e->transform()->position(), {2, 0, 0}), 0.5f + 1e-3f);
  EXPECT_EQ(CurrentAs<WorkingFiniteState>(e)->workType, WorkType::WATER);

  // Only the two work stops post a finished task; the route end follows.
  ASSERT_TRUE(RunUntil([&] { return Count(EventID::OnEnemyScheduleFinish) == 1; }, 15.0f));
  EXPECT_EQ(Count(EventID::OnEnemyScheduleDone), 2);
  EXPECT_TRUE(e->isTaskDone);
  EXPECT_EQ(e->CurrentState(), e->finish.get());
  EXPECT_EQ(posted.back().payload.Get<Ref<GameObject>>()->Get(), e->gameObject());
}

TEST_F(CrewTest, MembersReachTheirStopsWhileAnotherWorksAMetreAway) {
  // b's first stop is a metre from a's (or closer, as on some shipped stages); it comes from the
  // far side or has to pass a on the way.
  const struct {
    const char* name;
    glm::vec3 bStart, bStop, bAway;
  } cases[] = {{"from the far side", {5, 0, 0}, {1, 0, 0}, {1, 0, 4}},
               {"past the worker", {-5, 0, 0.3f}, {1, 0, 0}, {-4, 0, 0}},
               {"beside the worker", {0, 0, 6}, {0, 0, -1}, {4, 0, -1}},
               {"almost on the worker's stop", {5, 0, 2}, {0.4f, 0, 0}, {4, 0, 3}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EnemyController* a = Crew({-4, 0, -3});
    EnemyController* b = Crew(c.bStart, 2);
    // Thirty seconds of work outlast the 20 second limit on b's whole trip, so a is still at its
    // stop on each of b's visits.
    a->InitSchedule({Point({0, 0, 0}, ScheduleType::WORK, 30.0f)});
    // Going away and coming back makes b approach the occupied spot twice, the second time from
    // bAway instead of bStart.
    b->InitSchedule({Point(c.bStop, ScheduleType::WORK, 1.0f), Point(c.bAway, ScheduleType::WORK, 0.5f),
                     Point(c.bStop, ScheduleType::WORK, 0.5f)});
    posted.clear();
    StartPlay();
    ASSERT_TRUE(RunUntil([&] { return CurrentAs<WorkingFiniteState>(a) != nullptr; }, 5.0f))
        << "a stalled " << HorizontalDistance(a->transform()->position(), {0, 0, 0}) << " m from its stop";

    // b walks up to a working neighbour, away, and back again; every stop is reached.
    ASSERT_TRUE(RunUntil([&] { return b->isTaskDone; }, 20.0f))
        << "b stalled " << HorizontalDistance(b->transform()->position(), c.bStop) << " m from its stop";
    EXPECT_EQ(Count(EventID::OnEnemyScheduleDone), 3);
    EXPECT_LT(HorizontalDistance(b->transform()->position(), c.bStop), 0.5f + 1e-3f);
    EXPECT_NE(CurrentAs<WorkingFiniteState>(a), nullptr) << "a kept working at its own stop";
    EXPECT_LT(HorizontalDistance(a->transform()->position(), {0, 0, 0}), 0.5f + 1e-3f);
    // The cases share one world, so both members are removed and a step is run before the next
    // pair is placed; otherwise the old ones would stand in its way.
    world.scene().Destroy(a->gameObject());
    world.scene().Destroy(b->gameObject());
    world.Step();
  }
}

TEST_F(CrewTest, AMemberKilledWhileWorkingNeverFinishesThatTask) {
  EnemyController* e = Crew({0, 0, 0});
  e->InitSchedule({Point({0, 0, 0.2f}, ScheduleType::WORK, 2.0f)});
  StartPlay();
  ASSERT_TRUE(RunUntil([&] { return CurrentAs<WorkingFiniteState>(e) != nullptr; }, 3.0f));
  world.StepSeconds(1.0f);
  Attack(e->gameObject());
  // Far longer than the one second of work left, so a timer that went on after death would post
  // its event here.
  world.StepSeconds(5.0f);
  EXPECT_EQ(Count(EventID::OnEnemyScheduleDone), 0);
  EXPECT_EQ(Count(EventID::OnEnemyScheduleFinish), 0);
  EXPECT_FALSE(e->isTaskDone);
  EXPECT_EQ(e->CurrentState(), nullptr);
}

TEST_F(CrewTest, TheBlowDecidesTheFallAndTheBodyAndASecondBlowDoesNothing) {
  // prop is the index into the props array below: exactly that body is shown after the blow and
  // the other two stay hidden.
  struct Case {
    AttackType type;
    bool modelShown;
    int prop;  // 0 normal, 1 gun, 2 bazooka
    bool dieTrigger;
  };
  const Case cases[] = {{AttackType::Normal, true, 0, true},
                        {AttackType::Knife, true, 0, true},
                        {AttackType::Katana, true, 0, true},
                        {AttackType::Pistol, true, 1, true},
                        {AttackType::Bazooka, true, 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    posted.clear();
    // Play is not started in this test, so the blow also has to work on a member with no current
    // state.
    EnemyController* e = Crew({0, 0, 0});
    e->InitSchedule({Point({3, 0, 0}, ScheduleType::WORK, 2.0f)});
    GameObject* props[] = {e->dieObjNormal, e->dieObjGun, e->dieObjBazooka};
    for (GameObject* p : props) EXPECT_FALSE(p->activeSelf());
    EXPECT_TRUE(e->walkParticle->activeSelf());

    Attack(e->gameObject(), c.type);
    EXPECT_TRUE(e->isDead);
    EXPECT_EQ(e->gameObject()->layer, GameLayers::Die);
    EXPECT_EQ(e->anim->gameObject()->activeSelf(), c.modelShown);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(props[i]->activeSelf(), i == c.prop) << "prop " << i;
    EXPECT_FALSE(e->walkParticle->activeSelf());
    EXPECT_EQ(e->CurrentState(), nullptr);
    EXPECT_TRUE(e->agent->isStopped());
    EXPECT_EQ(e->anim->IsTriggerSet(Animator::StringToHash("Die")), c.dieTrigger);
    ASSERT_EQ(Count(EventID::OnEnemyDie), 1);
    EXPECT_EQ(posted.back().payload.Get<Ref<GameObject>>()->Get(), e->gameObject());

    // A bazooka would show prop 2, so a second blow that got through would change the picture in
    // each row but the bazooka's own; there the count of deaths gives it away.
    Attack(e->gameObject(), AttackType::Bazooka);
    EXPECT_EQ(Count(EventID::OnEnemyDie), 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(props[i]->activeSelf(), i == c.prop) << "prop " << i;

    // A new spawn brings the member back whole.
    e->Init({1, 0, 1});
    EXPECT_FALSE(e->isDead);
    EXPECT_EQ(e->gameObject()->layer, GameLayers::Enemy);
    EXPECT_TRUE(e->anim->gameObject()->activeSelf());
    // No frame has run since the blow, so nothing has used up the trigger: Init itself has to
    // clear it.
    EXPECT_FALSE(e->anim->IsTriggerSet(Animator::StringToHash("Die"))) << "it stands up again";
    for (GameObject* p : props) EXPECT_FALSE(p->activeSelf());
    EXPECT_TRUE(e->walkParticle->activeSelf());
  }
}

TEST_F(CrewTest, TwoDeathsHeardOnTheRouteAreRememberedAndOneIsWalkedToAtItsEnd) {
  int picked[2] = {0, 0};
  // The seed fixes the random choice, so a failure can be repeated; eight seeds give both bodies a
  // chance to be picked.
  for (std::uint64_t seed = 1; seed <= 8; ++seed) {
    world.random().InitState(seed);
    posted.clear();
    EnemyController* walker = Blind(Crew({0, 0, 0}));
    walker->InitSchedule({Point({1, 0, 0}, ScheduleType::WORK, 0.5f)});
    EnemyController* a = Crew({-6, 0, 4}, 2);
    EnemyController* b = Crew({6, 0, 4}, 3);
    StartPlay();
    Attack(a->gameObject());
    Attack(b->gameObject());
    ASSERT_EQ(walker->deads.size(), 2u);
    EXPECT_FALSE(walker->isFindingDead);

    ASSERT_TRUE(RunUntil([&] { return walker->isTaskDone; }, 10.0f))
        << "seed " << seed << " state " << StateName(walker->CurrentState()) << " at "
        << walker->transform()->position().x << "," << walker->transform()->position().z;
    EXPECT_TRUE(walker->isFindingDead);
    auto* walk = CurrentAs<EnemyStandingFiniteState>(walker);
    ASSERT_NE(walk, nullptr);
    // The choice is read from where the walk leads: its destination matches one body's position,
    // and toA != toB demands exactly one of them.
    const bool toA = HorizontalDistance(walk->destination, a->transform()->position()) < 1e-3f;
    const bool toB = HorizontalDistance(walk->destination, b->transform()->position()) < 1e-3f;
    EXPECT_TRUE(toA != toB);
    ++picked[toA ? 0 : 1];
    // It ends up standing by the body (the crowd keeps it a little off), still steering to it.
    world.StepSeconds(6.0f);
    EXPECT_LT(HorizontalDistance(walker->transform()->position(), walk->destination), 2.5f);
    EXPECT_EQ(walker->CurrentState(), walk);
    for (EnemyController* e : {walker, a, b}) world.scene().Destroy(e->gameObject());
    world.Step();
    GameStateManager::Idle();
  }
  EXPECT_GT(picked[0], 0);
  EXPECT_GT(picked[1], 0);
}

TEST_F(CrewTest, DeathsAreIgnoredByTheDeadAndByAMemberAlreadyWalkingToABody) {
  EnemyController* walker = Blind(Crew({0, 0, 0}));
  walker->InitSchedule({Point({0.3f, 0, 0}, ScheduleType::WAIT, 0.2f)});
  EnemyController* finishedThenKilled = Blind(Crew({4, 0, 0}, 2));
  finishedThenKilled->InitSchedule({Point({4.3f, 0, 0}, ScheduleType::WAIT, 0.2f)});
  EnemyController* first = Crew({-5, 0, 0}, 3);
  // This member gets no route, so it has none to finish and only stores the deaths it hears, in
  // order.
  EnemyController* second = Crew({0, 0, 6}, 4);
  StartPlay();
  ASSERT_TRUE(RunUntil([&] { return walker->isTaskDone && finishedThenKilled->isTaskDone; }, 10.0f));

  Attack(first->gameObject());  // heard after the route: walked to at once
  auto* walk = CurrentAs<EnemyStandingFiniteState>(walker);
  ASSERT_NE(walk, nullptr);
  EXPECT_LT(HorizontalDistance(walk->destination, first->transform()->position()), 1e-3f);
  EXPECT_TRUE(finishedThenKilled->isFindingDead);  // it heard it too

  // One death of a member that was itself on its way to a body, then one of a bystander: neither
  // may turn the walker from its first goal.
  Attack(finishedThenKilled->gameObject());
  Attack(second->gameObject());
  EXPECT_EQ(walker->CurrentState(), walk);
  EXPECT_LT(HorizontalDistance(walk->destination, first->transform()->position()), 1e-3f);
  EXPECT_TRUE(walker->deads.empty());
  EXPECT_EQ(finishedThenKilled->CurrentState(), nullptr);
  EXPECT_TRUE(finishedThenKilled->deads.empty());
  // A member never remembers its own death, nor any after it.
  ASSERT_EQ(second->deads.size(), 2u);
  EXPECT_EQ(second->deads[0].Get(), first->gameObject());
  EXPECT_EQ(second->deads[1].Get(), finishedThenKilled->gameObject());
  EXPECT_TRUE(first->deads.empty());
}

TEST_F(CrewTest, EveryStartOfPlayRestartsTheRouteButAResumeContinuesIt) {
  EnemyController* e = Crew({0, 0, 0});
  e->InitSchedule({Point({0.2f, 0, 0}, ScheduleType::WORK, 4.0f)});
  StartPlay();
  ASSERT_TRUE(RunUntil([&] { return CurrentAs<WorkingFiniteState>(e) != nullptr; }, 3.0f));
  world.StepSeconds(1.0f);
  auto* working = CurrentAs<WorkingFiniteState>(e);
  const float elapsed = working->elapsedTime;
  EXPECT_GT(elapsed, 0.5f);

  // No frame is stepped between pause and play, so the same state object and exactly the same
  // elapsed time must come back.
  GameStateManager::Pause();
  GameStateManager::Play();
  EXPECT_EQ(e->CurrentState(), working);
  EXPECT_FLOAT_EQ(working->elapsedTime, elapsed);

  // Going through Ready makes the same Play call a new start: the work is dropped and the route
  // begins again at its first state.
  GameStateManager::Ready();
  GameStateManager::Play();
  EXPECT_EQ(e->CurrentState(), e->allStates[0].get());
}

TEST_F(CrewTest, AReportedMemberIsScaredFacingTheBodyAndOnlyWhileAliveAndPlayingItReports) {
  EnemyController* e = Crew({0, 0, 0});
  EnemyController* body = Body({3, 0, 0});
  EnemyController* other = Crew({-3, 0, 0}, 2);

  e->ScanDeadBody(body->gameObject());  // not playing yet
  EXPECT_TRUE(Reports().empty());
  StartPlay();
  e->ScanDeadBody(body->gameObject());
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0]->scanner.Get(), e->gameObject());
  EXPECT_EQ(Reports()[0]->victim.Get(), body->gameObject());
  auto* scare = CurrentAs<ScareFiniteState>(e);
  ASSERT_NE(scare, nullptr);
  EXPECT_NEAR(scare->direction.x, 1.0f, 1e-4f);
  EXPECT_EQ(CurrentAs<ScareFiniteState>(other), nullptr);

  body->ScanDeadBody(e->gameObject());  // the dead report nothing
  EXPECT_EQ(Reports().size(), 1u);
}

TEST_F(CrewTest, HiddenBodiesSinkAfterASecondAndAReturnToThePoolPutsThemBack) {
  EnemyController* e = Body({0, 0, 0});
  e->DoHidden();
  EXPECT_TRUE(e->isHiddenDead);
  EXPECT_EQ(e->gameObject()->layer, GameLayers::DieHidden);
  // Just under the one second delay: the group has not moved yet. After the next 0.9 s, 1.8 s in
  // all, the sink is complete at 2 below the start.
  world.StepSeconds(0.9f);
  EXPECT_FLOAT_EQ(e->dieGroup->localPosition.y, 0.0f);
  world.StepSeconds(0.9f);
  EXPECT_NEAR(e->dieGroup->localPosition.y, -2.0f, 1e-4f);

  e->DoHidden();
  world.StepSeconds(1.2f);  // midway through the sink
  // Init has to stop the running sink as well as reset the height; a sink still going would pull
  // the group down again in the second that follows.
  e->Init({0, 0, 0});
  world.StepSeconds(1.0f);
  EXPECT_FLOAT_EQ(e->dieGroup->localPosition.y, 0.0f);
  EXPECT_FALSE(e->isHiddenDead);
}

TEST_F(CrewTest, LightsOffSlowsToHalfTheOriginalSpeedEveryTime) {
  EnemyController* e = Crew({0, 0, 0});
  const float original = e->agentSpeed;
  ASSERT_GT(original, 0.0f);
  // The second call must start from the original speed too: halving the current one would give a
  // quarter.
  e->DoReduceSpeed(0.5f);
  e->DoReduceSpeed(0.5f);
  EXPECT_FLOAT_EQ(e->agent->speed, original * 0.5f);
  e->Init({0, 0, 0});
  EXPECT_FLOAT_EQ(e->agent->speed, original);
}

TEST_F(CrewTest, SpawnsStandOnTheFloorAndCrewCannotBeSteeredByHand) {
  EnemyController* e = Crew({2, 3.5f, -1});
  EXPECT_EQ(e->transform()->position(), glm::vec3(2, 0, -1));
  EXPECT_THROW(e->Move(1.0f, {1, 0, 0}), std::logic_error);
}

}  // namespace
}  // namespace lurk::testing
