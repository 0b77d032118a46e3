/*
 * Builds the impostor's and the crew's animation graphs as states joined by conditional
 * transitions. Declare adds the parameters first, because the conditions refer to the ids it
 * returns. Locomotion then links the everyday states, and one-off actions are entered from any
 * state by a trigger. Actions that end by themselves get an AtEnd edge back to idle; the others
 * hold until another trigger takes over. Each graph is built on first request and handed out as a
 * shared constant.
 */
#include "game/gameplay/CharacterAnimators.h"

#include <string>

#include "game/core/AttackType.h"
#include "game/gameplay/DieType.h"
#include "game/gameplay/GamePoses.h"

namespace lurk {

namespace {

using Mode = AnimatorConditionMode;
constexpr int kAny = AnimatorTransition::kAnyState;

struct Params {
  int speed, isWaiting, isWorking, scare, die, dieType, eject, victory, useItem, teleportIn, teleportOut,
      attack, attackType, interuptAttack;
};

// Every template knows every parameter, so a state may set one its graph does not use.
Params Declare(AnimatorController& c) {
  Params p{};
  p.speed = c.AddFloat("Speed");
  p.isWaiting = c.AddBool("IsWaiting");
  p.isWorking = c.AddBool("IsWorking");
  p.scare = c.AddTrigger("Scare");
  p.die = c.AddTrigger("Die");
  p.dieType = c.AddFloat("DieType");
  p.eject = c.AddTrigger("Eject");
  p.victory = c.AddTrigger("Victory");
  p.useItem = c.AddTrigger("UseItem");
  p.teleportIn = c.AddTrigger("TeleportIn");
  p.teleportOut = c.AddTrigger("TeleportOut");
  p.attack = c.AddTrigger("Attack");
  p.attackType = c.AddFloat("AttackType");
  p.interuptAttack = c.AddTrigger("InteruptAttack");
  c.SetStrideParameter(p.speed);
  return p;
}

// Makes an edge that depends on parameters alone. Where several conditions are listed, they must
// hold together, which is what lets the attack and death edges select by number.
AnimatorTransition When(int from, int to, std::vector<AnimatorCondition> conditions, float fade = 0.1f) {
  AnimatorTransition t;
  t.from = from;
  t.to = to;
  t.conditions = std::move(conditions);
  t.duration = fade;
  return t;
}

// Makes an edge with no conditions: it is taken once the state has played through, whatever the
// parameters say.
AnimatorTransition AtEnd(int from, int to, float fade = 0.15f) {
  AnimatorTransition t;
  t.from = from;
  t.to = to;
  t.hasExitTime = true;
  t.exitTime = 1.0f;
  t.duration = fade;
  return t;
}

// Idle ⇄ Walk on "Speed", Idle/Walk → Wait or Work on their bools and back.
void Locomotion(AnimatorController& c, const Params& p, int idle, int walk, int wait, int work) {
  // A negative wait or work index means that the graph has no such state, and its edges are left
  // out.
  for (int from : {idle, walk}) {
    if (wait >= 0) c.AddTransition(When(from, wait, {{p.isWaiting, Mode::If, 0}}));
    if (work >= 0) c.AddTransition(When(from, work, {{p.isWorking, Mode::If, 0}}));
  }
  // Both ways out lead to idle, even for a figure already moving; the Speed edge below then takes
  // it on to walk.
  if (wait >= 0) c.AddTransition(When(wait, idle, {{p.isWaiting, Mode::IfNot, 0}}));
  if (work >= 0) c.AddTransition(When(work, idle, {{p.isWorking, Mode::IfNot, 0}}));
  // Both edges share the threshold 0.1: a Speed of 0.3 starts the walk and 0.05 ends it, while
  // exactly 0.1 meets neither and keeps the current state.
  c.AddTransition(When(idle, walk, {{p.speed, Mode::Greater, 0.1f}}));
  c.AddTransition(When(walk, idle, {{p.speed, Mode::Less, 0.1f}}));
}

std::shared_ptr<const AnimatorController> BuildPlayer() {
  auto c = std::make_shared<AnimatorController>("Player", GamePoses::Table());
  const Params p = Declare(*c);
  const int idle = c->AddState("Idle", "player_idle", 2.0f, true, PoseKind::Idle);
  const int walk = c->AddState("Walk", "player_walk", 0.7f, true, PoseKind::Walk);
  const int wait = c->AddState("Wait", "player_wait", 2.0f, true, PoseKind::Wait);
  // The impostor has no work state, so -1 is passed and IsWorking changes nothing in this graph.
  Locomotion(*c, p, idle, walk, wait, -1);

  // Names and clips are both indexed by the weapon's number, so the two arrays must keep the order
  // of AttackType and reach as far as Bazooka.
  static const char* kAttackNames[] = {"Attack_Normal", "Attack_Knife", "Attack_Katana", "Attack_Pistol",
                                       "Attack_Bazooka"};
  static const char* kAttackClips[] = {"attack_punch", "attack_knife", "attack_katana", "attack_pistol",
                                       "attack_bazooka"};
  // Added before the loop because every attack state needs its index for the interrupt edge.
  const int interrupt =
      c->AddState("AttackInterrupt", "attack_interrupt", 0.2f, false, GamePoses::InterruptAttack);
  // For type 2 the band runs from 1.5 to 2.5, so an AttackType of 2 starts Attack_Katana, while
  // the neighbouring bands, 0.5 to 1.5 and 2.5 to 3.5, leave it out.
  for (int type = 0; type <= static_cast<int>(AttackType::Bazooka); ++type) {
    const int s = c->AddState(kAttackNames[type], kAttackClips[type], 0.6f, false, GamePoses::Attack, type);
    // "AttackType" holds the weapon's number; each attack state owns the band around it.
    c->AddTransition(When(kAny, s,
                          {{p.attack, Mode::If, 0},
                           {p.attackType, Mode::Greater, static_cast<float>(type) - 0.5f},
                           {p.attackType, Mode::Less, static_cast<float>(type) + 0.5f}},
                          0.05f));
    // Only attack states have this edge, so the interrupt pose can't be entered from idle, walk or
    // any other action.
    c->AddTransition(When(s, interrupt, {{p.interuptAttack, Mode::If, 0}}, 0.05f));
    c->AddTransition(AtEnd(s, idle));
  }
  c->AddTransition(AtEnd(interrupt, idle));

  const int victory = c->AddState("Victory", "player_victory", 1.0f, true, GamePoses::Victory);
  const int eject = c->AddState("Eject", "player_eject", 2.0f, false, GamePoses::Eject);
  const int scare = c->AddState("Scare", "player_scare", 1.0f, true, GamePoses::Scare);
  const int useItem = c->AddState("UseItem", "player_use_item", 1.2f, false, GamePoses::UseItem);
  const int tpIn = c->AddState("TeleportIn", "vent_in", 0.75f, false, GamePoses::TeleportIn);
  const int tpOut = c->AddState("TeleportOut", "vent_out", 0.75f, false, GamePoses::TeleportOut);
  // Victory, Eject, Scare and TeleportIn get no edge back to idle: the figure stays in them until
  // another any-state trigger, such as TeleportOut after TeleportIn, moves it on.
  c->AddTransition(When(kAny, victory, {{p.victory, Mode::If, 0}}, 0.2f));
  c->AddTransition(When(kAny, eject, {{p.eject, Mode::If, 0}}, 0.1f));
  c->AddTransition(When(kAny, scare, {{p.scare, Mode::If, 0}}, 0.1f));
  c->AddTransition(When(kAny, useItem, {{p.useItem, Mode::If, 0}}, 0.1f));
  c->AddTransition(When(kAny, tpIn, {{p.teleportIn, Mode::If, 0}}, 0.05f));
  // A fade of 0 jumps straight into the vent exit instead of blending from the pose before it.
  c->AddTransition(When(kAny, tpOut, {{p.teleportOut, Mode::If, 0}}, 0.0f));
  c->AddTransition(AtEnd(useItem, idle));
  c->AddTransition(AtEnd(tpOut, idle));
  c->SetDefaultState(idle);
  return c;
}

std::shared_ptr<const AnimatorController> BuildCrew() {
  auto c = std::make_shared<AnimatorController>("Crew", GamePoses::Table());
  const Params p = Declare(*c);
  const int idle = c->AddState("Idle", "crew_idle", 2.0f, true, PoseKind::Idle);
  const int walk = c->AddState("Walk", "crew_walk", 0.8f, true, PoseKind::Walk);
  const int wait = c->AddState("Wait", "crew_wait", 3.0f, true, PoseKind::Wait);
  const int work = c->AddState("Work", "crew_work", 1.0f, true, PoseKind::Work);
  Locomotion(*c, p, idle, walk, wait, work);
  const int scare = c->AddState("Scare", "crew_scare", 1.0f, true, GamePoses::Scare);
  // The DieType number is used twice: here it is passed with the pose, and in the edges it selects
  // the state. Below 0.5 means gun, between 0.5 and 1.5 bazooka, above 1.5 cut, so renumbering the
  // enum means moving these limits too.
  const int dieGun =
      c->AddState("Die_Gun", "crew_die_gun", 1.0f, false, GamePoses::Die, static_cast<int>(DieType::GUN));
  const int dieBazooka = c->AddState("Die_Bazooka", "crew_die_bazooka", 1.2f, false, GamePoses::Die,
                                     static_cast<int>(DieType::BAZOOKA));
  c->AddTransition(When(kAny, scare, {{p.scare, Mode::If, 0}}));
  // "DieType" is set in the same frame as "Die", before the graph advances.
  c->AddTransition(When(kAny, dieGun, {{p.die, Mode::If, 0}, {p.dieType, Mode::Less, 0.5f}}, 0.05f));
  const int dieCut =
      c->AddState("Die_Cut", "crew_die_cut", 1.0f, false, GamePoses::Die, static_cast<int>(DieType::CUT));
  c->AddTransition(
      When(kAny, dieBazooka,
           {{p.die, Mode::If, 0}, {p.dieType, Mode::Greater, 0.5f}, {p.dieType, Mode::Less, 1.5f}}, 0.05f));
  // None of the three deaths leads back to idle, so a body stays down unless an any-state trigger
  // fires.
  c->AddTransition(When(kAny, dieCut, {{p.die, Mode::If, 0}, {p.dieType, Mode::Greater, 1.5f}}, 0.05f));
  c->SetDefaultState(idle);
  return c;
}

}  // namespace

std::shared_ptr<const AnimatorController> PlayerAnimatorController() {
  // The static local is built once, on the first call; later calls return the same graph, and
  // being const it can't be altered for one character alone.
  static const std::shared_ptr<const AnimatorController> controller = BuildPlayer();
  return controller;
}

std::shared_ptr<const AnimatorController> CrewAnimatorController() {
  static const std::shared_ptr<const AnimatorController> controller = BuildCrew();
  return controller;
}

}  // namespace lurk
