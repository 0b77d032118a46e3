/*
 * Checks the animation state graph: parameters are set on an Animator, Evaluate moves it along the
 * controller's transitions, and the state reached picks the function that draws the pose. Most
 * tests build the same small graph and drive a bare Animator by hand with chosen time steps, so
 * clip positions can be worked out exactly. The last one puts the Animator on an object in a World
 * and lets the frame step drive it, which brings in the time scale.
 */
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/app/World.h"
#include "engine/log/Log.h"

namespace lurk {
namespace {

// A pose kind of the test's own, as a game adds them: the arm swings forward over the clip.
constexpr PoseKind kStrike{PoseKind::FirstGameKind};
// Swings from 0 to -90 degrees as the clip plays; half way through, the arm stands at -45.
void DrawStrike(AnimatorPose& p, float /*seconds*/, float normalized, float /*speed*/) {
  p.rightArm.rotation.x = -90.0f * PlayedOnce(normalized);
}
// Only the added kind needs setting, since a new table already finds a function for Walk.
PoseTable StrikeTable() {
  PoseTable t;
  t.Set(kStrike, DrawStrike);
  return t;
}

// The ids are filled by calls on the controller, and members initialise in declaration order, so
// the controller has to stay the first member.
struct Graph {
  std::shared_ptr<AnimatorController> controller =
      std::make_shared<AnimatorController>("Test", StrikeTable());
  int speed = controller->AddFloat("Speed");
  int waiting = controller->AddBool("IsWaiting");
  int attack = controller->AddTrigger("Attack");
  // No start state is named anywhere; the tests expect a new or rebound Animator to stand in this
  // one, the first added.
  int idle = controller->AddState("Idle", "idle", 1.0f, true, PoseKind::Idle);
  int walk = controller->AddState("Walk", "walk", 0.8f, true, PoseKind::Walk);
  int wait = controller->AddState("Wait", "wait", 1.0f, true, PoseKind::Wait);
  int strike = controller->AddState("Attack", "punch", 0.5f, false, kStrike);

  Graph() {
    controller->AddTransition({idle, walk, {{speed, AnimatorConditionMode::Greater, 0.1f}}});
    controller->AddTransition({walk, idle, {{speed, AnimatorConditionMode::Less, 0.1f}}});
    controller->AddTransition({idle, wait, {{waiting, AnimatorConditionMode::If, 0}}});
    controller->AddTransition({wait, idle, {{waiting, AnimatorConditionMode::IfNot, 0}}});
    // Leaves from whichever state is current, so the strike needs no transition of its own from
    // Idle, Walk and Wait.
    controller->AddTransition(
        {AnimatorTransition::kAnyState, strike, {{attack, AnimatorConditionMode::If, 0}}});
    // Carries no condition: the end of the clip, through the exit time, is what sends the strike
    // back to Idle.
    AnimatorTransition back{strike, idle, {}};
    back.hasExitTime = true;
    controller->AddTransition(back);
    controller->SetStrideParameter(speed);
  }
};

bool In(const Animator& a, const char* state) { return a.GetCurrentAnimatorStateInfo(0).IsName(state); }

// The literal and the std::string must hash alike, and a name that is the start of another must
// not collide with it.
TEST(AnimatorTest, HashIsStableAndTellsNamesApart) {
  EXPECT_EQ(Animator::StringToHash("Speed"), Animator::StringToHash(std::string("Speed")));
  EXPECT_NE(Animator::StringToHash("Attack"), Animator::StringToHash("AttackType"));
  EXPECT_NE(Animator::StringToHash("Die"), Animator::StringToHash("DieType"));
}

TEST(AnimatorTest, DampedFloatEasesTowardsTargetWithoutOvershoot) {
  Graph g;
  Animator a(g.controller);
  // The arguments after the target are the damping time and the time step: one frame is a sixth of
  // the 0.1 s damping, so the value moves but stays under half way.
  a.SetFloat(g.speed, 1.0f, 0.1f, 1.0f / 60.0f);
  const float first = a.GetFloat(g.speed);
  EXPECT_GT(first, 0.0f);
  EXPECT_LT(first, 0.5f);
  float previous = first;
  for (int i = 0; i < 60; ++i) {
    a.SetFloat(g.speed, 1.0f, 0.1f, 1.0f / 60.0f);
    EXPECT_GE(a.GetFloat(g.speed), previous);
    EXPECT_LE(a.GetFloat(g.speed), 1.0f);
    previous = a.GetFloat(g.speed);
  }
  // 61 calls make about one second, ten damping times, which leaves less than 0.01 to go.
  EXPECT_NEAR(a.GetFloat(g.speed), 1.0f, 0.01f);

  // A paused frame moves nothing; no damping time sets the value at once.
  a.SetFloat(g.speed, 0.0f, 0.1f, 0.0f);
  EXPECT_NEAR(a.GetFloat(g.speed), 1.0f, 0.01f);
  a.SetFloat(g.speed, 0.25f);
  EXPECT_FLOAT_EQ(a.GetFloat(g.speed), 0.25f);
  a.SetFloat(g.speed, 3.0f, 0.0f, 1.0f / 60.0f);
  EXPECT_FLOAT_EQ(a.GetFloat(g.speed), 3.0f);
}

TEST(AnimatorTest, TransitionsFollowParameters) {
  Graph g;
  Animator a(g.controller);
  EXPECT_TRUE(In(a, "Idle"));
  a.SetFloat(g.speed, 1.0f);
  // One evaluation is enough for the current state to read as Walk, even though the poses are
  // still blending.
  a.Evaluate(0.016f);
  EXPECT_TRUE(In(a, "Walk"));
  EXPECT_EQ(a.pose().kind, PoseKind::Walk);
  EXPECT_STREQ(a.pose().clip, "walk");
  a.SetFloat(g.speed, 0.0f);
  a.Evaluate(0.016f);
  EXPECT_TRUE(In(a, "Idle"));
  a.SetBool(g.waiting, true);
  a.Evaluate(0.016f);
  EXPECT_TRUE(In(a, "Wait"));
  a.SetBool(g.waiting, false);
  a.Evaluate(0.016f);
  EXPECT_TRUE(In(a, "Idle"));
}

TEST(AnimatorTest, TriggerIsConsumedByItsTransitionAndCanBeReset) {
  Graph g;
  Animator a(g.controller);
  a.SetTrigger(g.attack);
  a.ResetTrigger(g.attack);
  a.Evaluate(0.016f);
  EXPECT_TRUE(In(a, "Idle"));  // reset before the graph saw it

  a.SetTrigger(g.attack);
  a.Evaluate(0.016f);
  EXPECT_TRUE(In(a, "Attack"));
  EXPECT_FALSE(a.IsTriggerSet(g.attack));
  // Consumed: the attack plays to its end and goes back to idle instead of restarting.
  a.Evaluate(0.3f);
  EXPECT_TRUE(In(a, "Attack"));
  // 0.3 s of a 0.5 s clip is 0.6. The 0.016 s step that entered the state is not counted, or this
  // would be 0.632.
  EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.6f, 1e-4f);
  // 0.6 s in total passes the clip's 0.5 s, so the exit-time transition fires.
  a.Evaluate(0.3f);
  EXPECT_TRUE(In(a, "Idle"));
}

TEST(AnimatorTest, RebindReturnsEverythingToDefaults) {
  Graph g;
  Animator a(g.controller);
  a.SetFloat(g.speed, 1.0f);
  a.SetBool(g.waiting, true);
  a.SetTrigger(g.attack);
  a.Evaluate(0.016f);
  a.Rebind();
  EXPECT_TRUE(In(a, "Idle"));
  EXPECT_FLOAT_EQ(a.GetFloat(g.speed), 0.0f);
  EXPECT_FALSE(a.GetBool(g.waiting));
  EXPECT_FALSE(a.IsTriggerSet(g.attack));
  // With no controller the queries still answer: no parameter is known and the state hash is 0.
  a.SetController(nullptr);
  EXPECT_FALSE(a.HasParameter(g.speed));
  EXPECT_EQ(a.GetCurrentAnimatorStateInfo(0).shortNameHash, 0);
}

TEST(AnimatorTest, UnknownParameterWarnsOnceAndChangesNothing) {
  Graph g;
  Animator a(g.controller);
  LogCapture log;
  const int missing = Animator::StringToHash("Missing");
  for (int i = 0; i < 5; ++i) a.SetTrigger(missing);
  a.SetBool(g.speed, true);  // a float set as a bool is refused too
  // Five calls with the missing name give one warning and the wrongly typed call gives the other.
  EXPECT_EQ(log.Count("[Animator] Parameter"), 2);
  EXPECT_FALSE(a.GetBool(g.speed));
}

TEST(AnimatorTest, PosesComeFromTheControllersTable) {
  Graph g;
  Animator a(g.controller);
  a.SetTrigger(g.attack);
  a.Evaluate(0.0f);   // enters the strike, fading in over 0.1 s
  a.Evaluate(0.25f);  // faded in, half way through the 0.5 s clip
  EXPECT_EQ(a.pose().kind, kStrike);
  // 0.25 s of 0.5 s is half the swing, -90 * 0.5. The zero-length step before it entered the state
  // without using up clip time.
  EXPECT_NEAR(a.pose().rightArm.rotation.x, -45.0f, 1e-3f);
  EXPECT_FLOAT_EQ(a.pose().leftArm.rotation.z, 0.0f);  // the idle breath is faded out

  // A kind that no function in the table draws: said once when the state is added, then the
  // state plays with the rest pose. Kinds past the table's end are refused when set.
  LogCapture log;
  auto bare = std::make_shared<AnimatorController>("Bare");
  bare->AddState("Strike", "punch", 0.5f, false, kStrike);
  // The 4 in the expected text is the value of kStrike, so it has to change if FirstGameKind does.
  EXPECT_EQ(log.Count("[Animator] Bare: state Strike drives pose kind 4"), 1);
  Animator b(bare);
  b.Evaluate(0.25f);
  EXPECT_EQ(b.pose().kind, kStrike);
  EXPECT_FLOAT_EQ(b.pose().rightArm.rotation.x, 0.0f);
  PoseTable t;
  // MaxKinds is the first value out of range; Set logs and stores nothing, and Find answers null
  // for it.
  t.Set(PoseKind{PoseTable::MaxKinds}, DrawStrike);
  EXPECT_EQ(t.Find(PoseKind{PoseTable::MaxKinds}), nullptr);
  EXPECT_EQ(log.Count("past the table"), 1);
  EXPECT_NE(t.Find(PoseKind::Walk), nullptr);
  EXPECT_EQ(t.Find(kStrike), nullptr);
}

TEST(AnimatorTest, CrossFadeBlendsPoseAndStopsWithTimeScaleZero) {
  World world;
  Graph g;
  GameObject* figure = world.scene().CreateGameObject("Figure");
  auto* a = figure->AddComponent<Animator>(g.controller);
  a->SetFloat(g.speed, 1.0f);
  // The first step takes the transition and starts the fade, the second brings the blend part way,
  // and ten more outlast it.
  world.Step();
  EXPECT_TRUE(a->IsInTransition(0));
  world.Step();
  EXPECT_GT(a->pose().blend, 0.0f);
  EXPECT_LT(a->pose().blend, 1.0f);
  world.StepFrames(10);
  EXPECT_FALSE(a->IsInTransition(0));

  const float t = a->GetCurrentAnimatorStateInfo(0).normalizedTime;
  // Walk is a looping clip that would keep advancing, so an unchanged time after ten frames shows
  // that the Animator runs on scaled time.
  world.time().timeScale = 0.0f;
  world.StepFrames(10);
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, t);
}

}  // namespace
}  // namespace lurk
