#include "game/gameplay/GamePoses.h"

#include <algorithm>
#include <cmath>

namespace lurk::GamePoses {

namespace {
constexpr float kTau = 6.28318530718f;

// A quick rise to 1 and a slower return: the shape of a strike over its clip.
float Strike(float f) { return f < 0.3f ? f / 0.3f : std::max(0.0f, 1.0f - (f - 0.3f) / 0.7f); }

void DrawAttack(AnimatorPose& p, float /*seconds*/, float normalized, float /*speed*/) {
  const float once = PlayedOnce(normalized);
  const float s = Strike(once);
  switch (p.variant) {
    case 0:  // bare hands: a punch
      p.rightArm.rotation.x = -90.0f * s;
      p.body.rotation.y = -20.0f * s;
      break;
    case 1:  // knife: a stab
      p.rightArm.rotation.x = -80.0f * s;
      p.body.position.z = 0.15f * s;
      break;
    case 2:  // katana: a wide slash
      p.rightArm.rotation.x = -100.0f * s;
      p.rightArm.rotation.y = -120.0f * once + 60.0f;
      p.body.rotation.y = -45.0f * s;
      break;
    case 3:  // pistol: aim, small recoil
      p.rightArm.rotation.x = -90.0f;
      p.rightArm.rotation.z = 8.0f * s;
      break;
    default:  // bazooka: on the shoulder, big recoil
      p.rightArm.rotation.x = -100.0f;
      p.leftArm.rotation.x = -80.0f;
      p.body.position.z = -0.2f * s;
      break;
  }
}

void DrawInterruptAttack(AnimatorPose& p, float /*seconds*/, float normalized, float /*speed*/) {
  const float back = 1.0f - PlayedOnce(normalized);
  p.rightArm.rotation.x = -40.0f * back;
}

// Gun: falls backwards; bazooka: thrown up and back.
void DrawDie(AnimatorPose& p, float /*seconds*/, float normalized, float /*speed*/) {
  const float once = PlayedOnce(normalized);
  const float fall = std::clamp(once * 1.5f, 0.0f, 1.0f);
  p.body.rotation.x = -90.0f * fall;
  p.body.position.y = p.variant == 1 ? 0.8f * std::sin(once * 3.14159f) : 0.0f;
  p.leftArm.rotation.z = 60.0f * fall;
  p.rightArm.rotation.z = -60.0f * fall;
}

void DrawEject(AnimatorPose& p, float seconds, float normalized, float /*speed*/) {
  const float once = PlayedOnce(normalized);
  p.body.position.y = 3.0f * once;
  p.body.rotation.y = 720.0f * once;
  p.body.rotation.z = 20.0f * std::sin(seconds * kTau);
}

void DrawVictory(AnimatorPose& p, float /*seconds*/, float normalized, float /*speed*/) {
  const float jump = std::fabs(std::sin(LoopFraction(normalized) * kTau));
  p.body.position.y = 0.3f * jump;
  p.leftArm.rotation.z = 150.0f;
  p.rightArm.rotation.z = -150.0f;
}

void DrawScare(AnimatorPose& p, float seconds, float /*normalized*/, float /*speed*/) {
  const float shake = std::sin(seconds * kTau * 6.0f);
  p.body.rotation.x = -10.0f;
  p.body.rotation.z = 3.0f * shake;
  p.leftArm.rotation.z = 120.0f;
  p.rightArm.rotation.z = -120.0f;
}

void DrawUseItem(AnimatorPose& p, float /*seconds*/, float normalized, float /*speed*/) {
  const float reach = std::sin(PlayedOnce(normalized) * 3.14159f);
  p.rightArm.rotation.x = -120.0f * reach;
  p.head.rotation.x = -15.0f * reach;
}

void DrawTeleportIn(AnimatorPose& p, float /*seconds*/, float normalized, float /*speed*/) {
  const float once = PlayedOnce(normalized);
  p.body.position.y = -1.5f * once;  // sinks into the vent
  p.visibility = 1.0f - once;
}

void DrawTeleportOut(AnimatorPose& p, float /*seconds*/, float normalized, float /*speed*/) {
  const float once = PlayedOnce(normalized);
  p.body.position.y = -1.5f * (1.0f - once);  // rises out of the vent
  p.visibility = once;
}

PoseTable Build() {
  PoseTable t;
  t.Set(Attack, DrawAttack)
      .Set(InterruptAttack, DrawInterruptAttack)
      .Set(Die, DrawDie)
      .Set(Eject, DrawEject)
      .Set(Victory, DrawVictory)
      .Set(Scare, DrawScare)
      .Set(UseItem, DrawUseItem)
      .Set(TeleportIn, DrawTeleportIn)
      .Set(TeleportOut, DrawTeleportOut);
  return t;
}
}  // namespace

const PoseTable& Table() {
  static const PoseTable table = Build();
  return table;
}

}  // namespace lurk::GamePoses
