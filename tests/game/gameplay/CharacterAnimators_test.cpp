/*
 * Drives the player's and the crew's animation graphs directly, with no world or character: a test
 * sets parameters by hashed name, evaluates some time and reads the current state or pose. It
 * covers the way from parameters to states, the link from each state to its drawing function, and
 * the return of short clips to idle. Parameters take effect at the next Evaluate, so that call has
 * to stand between setting and checking.
 */
#include "game/gameplay/CharacterAnimators.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "engine/anim/Animator.h"
#include "game/gameplay/GamePoses.h"

namespace lurk {
namespace {

int H(const char* name) { return Animator::StringToHash(name); }

// One row: which graph to build, the parameters to set, and the name of the state that must
// follow.
struct Case {
  const char* name;
  bool crew;
  std::function<void(Animator&)> set;
  const char* expected;
};

TEST(CharacterAnimatorsTest, EveryParameterReachesItsStateAndPose) {
  // Builds a setter for one kind of attack. The type is captured by value because the setter runs
  // long after this call has returned. The trigger starts the attack and the float picks the
  // branch, so both must be set before the graph is evaluated.
  const auto attack = [](int type) {
    return [type](Animator& a) {
      a.SetFloat(H("AttackType"), static_cast<float>(type));
      a.SetTrigger(H("Attack"));
    };
  };
  const Case cases[] = {
      {"walk", false, [](Animator& a) { a.SetFloat(H("Speed"), 1.0f); }, "Walk"},
      {"wait", false, [](Animator& a) { a.SetBool(H("IsWaiting"), true); }, "Wait"},
      {"punch", false, attack(0), "Attack_Normal"},
      {"knife", false, attack(1), "Attack_Knife"},
      {"katana", false, attack(2), "Attack_Katana"},
      {"pistol", false, attack(3), "Attack_Pistol"},
      {"bazooka", false, attack(4), "Attack_Bazooka"},
      {"victory", false, [](Animator& a) { a.SetTrigger(H("Victory")); }, "Victory"},
      {"eject", false, [](Animator& a) { a.SetTrigger(H("Eject")); }, "Eject"},
      {"scared player", false, [](Animator& a) { a.SetTrigger(H("Scare")); }, "Scare"},
      {"use item", false, [](Animator& a) { a.SetTrigger(H("UseItem")); }, "UseItem"},
      {"vent in", false, [](Animator& a) { a.SetTrigger(H("TeleportIn")); }, "TeleportIn"},
      {"vent out", false, [](Animator& a) { a.SetTrigger(H("TeleportOut")); }, "TeleportOut"},
      {"crew walk", true, [](Animator& a) { a.SetFloat(H("Speed"), 0.8f); }, "Walk"},
      {"crew wait", true, [](Animator& a) { a.SetBool(H("IsWaiting"), true); }, "Wait"},
      {"crew work", true, [](Animator& a) { a.SetBool(H("IsWorking"), true); }, "Work"},
      {"crew scared", true, [](Animator& a) { a.SetTrigger(H("Scare")); }, "Scare"},
      {"shot", true,
       [](Animator& a) {
         // The trigger comes before its type here, and the other way round in the attack rows.
         // Either order works, as the graph reads both only when evaluated.
         a.SetTrigger(H("Die"));
         a.SetFloat(H("DieType"), 0.0f);
       },
       "Die_Gun"},
      {"blown up", true,
       [](Animator& a) {
         a.SetTrigger(H("Die"));
         a.SetFloat(H("DieType"), 1.0f);
       },
       "Die_Bazooka"},
  };
  std::set<std::pair<int, int>> poses;  // what a viewer sees must differ from state to state
  for (const Case& c : cases) {
    // A fresh animator for each row, so no state or unused trigger carries over to the next.
    Animator a(c.crew ? CrewAnimatorController() : PlayerAnimatorController());
    c.set(a);
    a.Evaluate(1.0f / 60.0f);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName(c.expected)) << c.name;
    // The set drops equal pairs of kind and variant, so two player states that look alike would
    // make the final count too small. Crew rows are left out.
    if (!c.crew) poses.insert({static_cast<int>(a.pose().kind), a.pose().variant});
  }
  // There are 13 player rows above; a new one must raise this number.
  EXPECT_EQ(poses.size(), 13u);
}

// Every state of both characters is drawn by a function of the game's pose table: a kind added
// without its function would stand stiffly in the rest pose.
TEST(CharacterAnimatorsTest, EveryStateHasItsPoseDrawn) {
  for (const auto& controller : {PlayerAnimatorController(), CrewAnimatorController()}) {
    for (const AnimatorStateDef& s : controller->states()) {
      EXPECT_NE(s.draw, nullptr) << controller->name() << " " << s.name;
      // Comparing with the table's own entry also catches a state that has a function, but that of
      // another pose.
      EXPECT_EQ(s.draw, GamePoses::Table().Find(s.pose)) << controller->name() << " " << s.name;
    }
  }
}

TEST(CharacterAnimatorsTest, InterruptedAttackAndOneShotsReturnToIdle) {
  Animator a(PlayerAnimatorController());
  a.SetFloat(H("AttackType"), 2.0f);
  a.SetTrigger(H("Attack"));
  a.Evaluate(0.016f);
  a.SetTrigger(H("InteruptAttack"));
  a.Evaluate(0.016f);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("AttackInterrupt"));
  // Long enough for the interruption to run out; nothing else is set, so the graph goes back by
  // itself.
  a.Evaluate(0.25f);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Idle"));

  a.SetTrigger(H("UseItem"));
  a.Evaluate(0.016f);
  // The clip is still running after 1.016 s and over after 1.266 s, which brackets its length from
  // both sides.
  a.Evaluate(1.0f);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("UseItem"));
  a.Evaluate(0.25f);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Idle"));

  // Vent-in hides the figure by the end of its clip.
  a.SetTrigger(H("TeleportIn"));
  a.Evaluate(0.016f);
  a.Evaluate(0.8f);
  EXPECT_FLOAT_EQ(a.pose().visibility, 0.0f);
}

}  // namespace
}  // namespace lurk
