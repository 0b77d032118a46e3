/*
 * Plays the impostor through its state machine on the fixture's one-room stage: strikes with their
 * dash, walking, vent trips, item use, victory, endings and reset. Each test equips a weapon,
 * which also resets the impostor and puts it at the origin, then sends requests by event or direct
 * call, steps simulated time and compares position, current state and the blows recorded from
 * attack events. Many steps end just before or just after an expected moment, so a changed
 * duration in the states has to be matched here.
 */
#include <gtest/gtest.h>

#include "PlayerFixture.h"
#include "engine/physics/BoxCollider.h"
#include "game/gameplay/GameLayers.h"
#include "game/gameplay/TeleportingInFiniteState.h"
#include "game/gameplay/TeleportingOutFiniteState.h"

namespace lurk {
namespace {

using testing::PlayerTest;

// One strike: the attack, how far ahead on z the victim stands, and whether the impostor should
// leave its place.
struct DashCase {
  AttackType type;
  float distance;
  bool dashes;
};

TEST_F(PlayerTest, CloseCombatDashesToTheMeshPointThreeQuartersOfTheWayOthersStay) {
  // The dash ends at 75 % of the distance, so 3 m gives 2.25 m. At 0.4 m the goal is only 0.3 m
  // away and even a knife strikes from where it stands.
  const DashCase cases[] = {
      {AttackType::Knife, 3.0f, true},    {AttackType::Katana, 3.0f, true},
      {AttackType::Normal, 3.0f, true},   {AttackType::Pistol, 3.0f, false},
      {AttackType::Bazooka, 3.0f, false}, {AttackType::Knife, 0.4f, false},  // the 75 % point is 0.3 m away
  };
  for (const DashCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    SCOPED_TRACE(c.distance);
    // Equipping inside the loop brings the impostor back to the origin, so each case measures its
    // dash from zero.
    Equip(c.type);
    GameObject* victim = Crew({0.0f, 0.0f, c.distance});
    Press(victim);
    EXPECT_TRUE(player->IsAttacking());
    s.world.StepSeconds(0.13f);
    if (c.dashes) {
      EXPECT_GT(Where().z, 0.3f);
      EXPECT_LT(Where().z, 2.2f) << "still on the way at half the dash";
    }
    // By now 0.27 s have passed since the press, and the dash must be over.
    s.world.StepSeconds(0.14f);
    const float expected = c.dashes ? c.distance * 0.75f : 0.0f;
    EXPECT_NEAR(Where().z, expected, 0.05f);
    EXPECT_NEAR(Where().x, 0.0f, 0.05f);
    EXPECT_NEAR(Where().y, 0.0f, 0.05f) << "on the floor";
    // Facing the victim either way.
    EXPECT_GT(player->transform()->forward().z, 0.99f);
    // This brings the total to 1.27 s, past the weapon's 1 s cycle, so the victim is destroyed
    // only after the attack has ended.
    s.world.StepSeconds(1.0f);
    s.world.scene().Destroy(victim);
    blows.clear();
  }
}

TEST_F(PlayerTest, BlowLandsOnceAtTheWeaponsTimingAndCarriesTheAttack) {
  // The blow is due at 0.3 × 0.6 = 0.18 s. The checks at 0.15 s and 0.21 s enclose it.
  Equip(AttackType::Knife, 0.6f, 0.3f);
  GameObject* victim = Crew({0.0f, 0.0f, 3.0f});
  Press(victim);
  s.world.StepSeconds(0.15f);
  EXPECT_TRUE(blows.empty()) << "before 30 % of 0.6 s";
  s.world.StepSeconds(0.06f);
  ASSERT_EQ(blows.size(), 1u);
  EXPECT_EQ(blows[0].attackType, AttackType::Knife);
  EXPECT_EQ(blows[0].attacker.Get(), player->gameObject());
  EXPECT_EQ(blows[0].victim.Get(), victim);
  // The target is dropped with the blow, while the cycle still has about 0.4 s to run.
  EXPECT_TRUE(player->target.IsNull());
  s.world.StepSeconds(0.5f);
  EXPECT_EQ(blows.size(), 1u);
  EXPECT_EQ(player->CurrentState(), player->standingState.get()) << "standing again after the cycle";
}

TEST_F(PlayerTest, AttackRequestsWithoutAVictimOrDuringAnAttackAreIgnored) {
  // A pistol does not dash, and its blow falls at 0.5 s, long after the second press at 0.1 s.
  Equip(AttackType::Pistol, 1.0f, 0.5f);
  EventDispatcher::Instance().PostEvent(EventID::OnUIAttackClick);                     // no payload at all
  EventDispatcher::Instance().PostEvent(EventID::OnUIAttackClick, Ref<GameObject>());  // no crew member
  EXPECT_EQ(player->CurrentState(), player->standingState.get());

  GameObject* first = Crew({0.0f, 0.0f, 3.0f});
  GameObject* second = Crew({3.0f, 0.0f, 0.0f});
  Press(first);
  s.world.StepSeconds(0.1f);
  Press(second);  // the first cycle is still running
  EXPECT_EQ(player->target.Get(), first);
  // At 1.1 s the first cycle is over. A single blow on the first victim shows that the second
  // request was dropped and not queued.
  s.world.StepSeconds(1.0f);
  ASSERT_EQ(blows.size(), 1u);
  EXPECT_EQ(blows[0].victim.Get(), first);
}

TEST_F(PlayerTest, MovingTheJoystickCancelsTheAttackBeforeTheBlow) {
  Equip(AttackType::Katana, 1.0f, 0.5f);
  Press(Crew({0.0f, 0.0f, 3.0f}));
  s.world.StepSeconds(0.2f);
  // The blow is due at 0.5 s and the stick moves at 0.2 s. Releasing it again does not bring the
  // attack back.
  Stick(1.0f, {1.0f, 0.0f, 0.0f});
  s.world.StepSeconds(0.1f);
  Stick(0.0f);
  s.world.StepSeconds(1.0f);
  EXPECT_TRUE(blows.empty());
  EXPECT_EQ(player->CurrentState(), player->standingState.get());
}

TEST_F(PlayerTest, WallsStopTheWalkingImpostor) {
  Equip(AttackType::Normal);
  Stick(1.0f, {0.0f, 0.0f, 1.0f});
  s.world.StepSeconds(0.5f);
  EXPECT_NEAR(Where().z, 2.5f, 0.3f) << "5 m/s at joystick speed 1";
  EXPECT_GT(player->transform()->forward().z, 0.99f);
  // Unhindered, these two seconds would add another 10 m at 5 m/s.
  s.world.StepSeconds(2.0f);
  EXPECT_LT(Where().z, 5.0f - ImpostorTemplate::kColliderRadius + 0.05f) << "the north wall is at z = 5";
  EXPECT_GT(Where().z, 4.0f);
  Stick(0.0f);
  // The velocity is read from the body after the stick has gone back to zero, so a leftover slide
  // would show.
  s.world.StepFrames(2);
  EXPECT_NEAR(glm::length(player->rigid->velocity()), 0.0f, 1e-4f);
}

TEST_F(PlayerTest, VentTripHidesTheMeshSlidesAndComesOutStandingOnlyFromStanding) {
  // The pistol keeps the impostor at the origin, and the late blow at 0.9 s leaves the attack
  // running when the first trip is requested.
  Equip(AttackType::Pistol, 1.0f, 0.9f);
  int meshTurns[2] = {0, 0};
  EventDispatcher::Instance().RegisterListener(EventID::OnMeshTurn,
                                               EventCallback(this, [&](const Payload& p) {
                                                 // The payload is a flag: index 0 counts the turns to
                                                 // hidden, index 1 the turns to shown.
                                                 if (const bool* on = p.Get<bool>()) ++meshTurns[*on ? 1 : 0];
                                               }));
  // During an attack: ignored.
  Press(Crew({0.0f, 0.0f, 3.0f}));
  player->TeleportTo({3.0f, 0.0f, -3.0f});
  EXPECT_TRUE(player->IsAttacking());
  s.world.StepSeconds(1.1f);
  ASSERT_EQ(player->CurrentState(), player->standingState.get());

  int arrivals = 0;
  player->TeleportTo({3.0f, 0.0f, -3.0f}, [&] { ++arrivals; });
  EXPECT_NE(dynamic_cast<TeleportingInFiniteState*>(player->CurrentState()), nullptr);
  player->TeleportTo({-4.0f, 0.0f, 4.0f});  // a second trip while travelling: ignored
  Press(Crew({1.0f, 0.0f, 1.0f}));          // and no strike from inside the vent
  EXPECT_FALSE(player->IsAttacking());
  s.world.StepSeconds(0.8f);
  EXPECT_EQ(meshTurns[0], 1) << "sunk into the vent after 0.75 s";
  // 1.3 s into the trip the impostor is at the far vent but still climbing out. The callback waits
  // for the end of that climb, not for the arrival at the position.
  s.world.StepSeconds(0.5f);
  EXPECT_NE(dynamic_cast<TeleportingOutFiniteState*>(player->CurrentState()), nullptr);
  // Being at the first destination also shows that the second request changed nothing.
  EXPECT_NEAR(glm::distance(Where(), glm::vec3(3.0f, 0.0f, -3.0f)), 0.0f, 0.05f);
  EXPECT_EQ(arrivals, 0);
  s.world.StepSeconds(0.8f);
  EXPECT_EQ(arrivals, 1);
  EXPECT_EQ(player->CurrentState(), player->standingState.get());
  EXPECT_GE(meshTurns[1], 1);
}

TEST_F(PlayerTest, ResetWaitsThenStandsAndAVictoryCutShortNeverShowsItsDecoration) {
  Equip(AttackType::Normal);
  GameObject* group = player->victoryGroup.Get();
  ASSERT_NE(group, nullptr);
  player->Victory();
  s.world.StepSeconds(0.6f);
  EXPECT_TRUE(group->activeSelf()) << "shown at the end of the victory turn";

  // This turn is cut at 0.2 s, before the decoration would appear. The checks run on to 1.55 s
  // after the reset, well past the moment at which a surviving turn would have shown it.
  player->Victory();
  s.world.StepSeconds(0.2f);
  player->transform()->SetPosition({2.0f, 0.0f, 2.0f});
  player->ResetAll();
  EXPECT_FALSE(group->activeSelf());
  EXPECT_EQ(player->CurrentState(), player->waitingState.get());
  // The reset first holds the waiting state; standing follows within 0.55 s.
  s.world.StepSeconds(0.55f);
  EXPECT_EQ(player->CurrentState(), player->standingState.get());
  s.world.StepSeconds(1.0f);
  EXPECT_FALSE(group->activeSelf()) << "the old victory turn was cancelled by the reset";
  EXPECT_NEAR(glm::length(player->transform()->localPosition), 0.0f, 1e-3f);
  // A yaw of -180 degrees turns the forward axis from +z to -z.
  EXPECT_NEAR(player->transform()->forward().z, -1.0f, 1e-3f) << "turned to (0, -180, 0)";
}

TEST_F(PlayerTest, TheEquippedWeaponTakesEffectAtTheNextReset) {
  Equip(AttackType::Knife);
  EXPECT_EQ(player->attackingState->attackType, AttackType::Knife);
  // The list is emptied before the pointer is dropped, so no other holder of the asset can still
  // offer the knife. TearDown resets the pointer again, which does nothing on an empty one.
  DataManager::WeaponsAsset->list.clear();
  DataManager::WeaponsAsset.reset();
  player->ResetAll();
  EXPECT_EQ(player->attackingState->attackType, AttackType::Normal) << "no weapon catalogue: bare hands";
  EXPECT_THROW(player->GoToPoint({1.0f, 0.0f, 1.0f}), std::logic_error);
}

TEST_F(PlayerTest, WeaponPreviewStrikesWithoutAVictim) {
  Equip(AttackType::Normal);
  // With a cycle of 0.5 s and a timing of 0.2 a blow would be due at 0.1 s, but without a victim
  // none is posted. The preview ends in waiting, not in standing as a real attack does.
  player->PreviewAttack({AttackType::Bazooka, 0.5f, 0.2f});
  s.world.StepFrames(2);
  ASSERT_TRUE(player->IsAttacking());
  // The downcast relies on the assertion above: only in an attack is the current state of this
  // type.
  EXPECT_EQ(static_cast<AttackingFiniteState*>(player->CurrentState())->attackType, AttackType::Bazooka);
  s.world.StepSeconds(0.6f);
  EXPECT_TRUE(blows.empty());
  EXPECT_EQ(player->CurrentState(), player->waitingState.get());
}

TEST_F(PlayerTest, UseItemReturnsToStandingWhileEndingsStayUntilTheNextReset) {
  Equip(AttackType::Normal);
  player->UseItem();
  EXPECT_EQ(player->CurrentState(), player->useItemState.get());
  // The item pose is still held at 1.1 s and gone at 1.3 s.
  s.world.StepSeconds(1.1f);
  EXPECT_EQ(player->CurrentState(), player->useItemState.get());
  s.world.StepSeconds(0.2f);
  EXPECT_EQ(player->CurrentState(), player->standingState.get());

  // An oblique heading, so that a turn towards the victim on the z axis or back to an axis would
  // show.
  player->transform()->SetLocalEulerAngles({0, 30, 0});
  const glm::vec3 facing = player->transform()->forward();
  // Plain calls rather than member-function pointers: g++ 12 with -fsanitize=vptr loses the
  // object of `(player->*end)()` when the pointer names a non-virtual function.
  const struct {
    // The state pointers are borrowed from the player's own members and hold for as long as the
    // player does. The second ending starts straight from the first, with no reset between them.
    void (*end)(PlayerController&);
    FiniteState* state;
  } endings[] = {{[](PlayerController& p) { p.Eject(); }, player->ejectState.get()},
                 {[](PlayerController& p) { p.Scare(); }, player->scareState.get()}};
  GameObject* victim = Crew({0.0f, 0.0f, 2.0f});
  for (const auto& [end, state] : endings) {
    end(*player);
    s.world.StepSeconds(3.0f);
    EXPECT_EQ(player->CurrentState(), state);
    player->TeleportTo({3.0f, 0.0f, 3.0f});  // no vent trips once it is over
    player->UseItem();                       // no item pose either
    Press(victim);                           // nor a strike
    EXPECT_EQ(player->CurrentState(), state);
    EXPECT_NEAR(glm::distance(player->transform()->forward(), facing), 0.0f, 1e-4f) << "does not turn";
  }
  // The victory turn is not cut short by an item either.
  player->Victory();
  player->UseItem();
  Press(victim);
  EXPECT_EQ(player->CurrentState(), player->victoryState.get());
}

// The dash is a slide that ignores the physics: it must end short of a wall between the two,
// not behind it.
TEST_F(PlayerTest, TheDashStopsAtAWallOnItsWay) {
  Equip(AttackType::Knife);
  GameObject* wall = s.world.scene().CreateGameObject("Wall");
  wall->layer = GameLayers::Wall;
  // The wall is 0.3 m thick around z = 1.5, so its near face is at 1.35. Without it the knife dash
  // would end at 2.25, behind the far face at 1.65.
  wall->transform().localPosition = {0.0f, 0.0f, 1.5f};
  wall->AddComponent<BoxCollider>()->size = {4.0f, 3.0f, 0.3f};
  s.world.StepFrames(2);
  GameObject* victim = Crew({0.0f, 0.0f, 3.0f});
  Press(victim);
  s.world.StepSeconds(0.5f);
  EXPECT_LT(Where().z, 1.35f) << "stopped on the impostor's side of the wall";
  EXPECT_GT(Where().z, 0.5f) << "still dashed up to it";
}

}  // namespace
}  // namespace lurk
