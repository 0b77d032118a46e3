#include "engine/anim/AnimatorPose.h"

#include <algorithm>
#include <cmath>

namespace lurk {

namespace {
constexpr float kTau = 6.28318530718f;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

JointOffset Lerp(const JointOffset& a, const JointOffset& b, float t) {
  return {a.position + (b.position - a.position) * t, a.rotation + (b.rotation - a.rotation) * t};
}

// A quick rise to 1 and a slower return: the shape of a strike over its clip.
float Strike(float f) { return f < 0.3f ? f / 0.3f : std::max(0.0f, 1.0f - (f - 0.3f) / 0.7f); }
}  // namespace

const char* PoseKindName(PoseKind kind) {
  switch (kind) {
    case PoseKind::Idle: return "Idle";
    case PoseKind::Walk: return "Walk";
    case PoseKind::Wait: return "Wait";
    case PoseKind::Work: return "Work";
    case PoseKind::Attack: return "Attack";
    case PoseKind::InterruptAttack: return "InterruptAttack";
    case PoseKind::Die: return "Die";
    case PoseKind::Eject: return "Eject";
    case PoseKind::Victory: return "Victory";
    case PoseKind::Scare: return "Scare";
    case PoseKind::UseItem: return "UseItem";
    case PoseKind::TeleportIn: return "TeleportIn";
    case PoseKind::TeleportOut: return "TeleportOut";
  }
  return "Unknown";
}

AnimatorPose ComputePose(PoseKind kind, int variant, float seconds, float normalized, float speed) {
  AnimatorPose p;
  p.kind = kind;
  p.variant = variant;
  p.normalizedTime = normalized;
  const float frac = normalized - std::floor(normalized);
  const float once = Clamp01(normalized);  // non-looping clips hold their last frame
  switch (kind) {
    case PoseKind::Idle: {
      const float breathe = std::sin(seconds * kTau * 0.5f);
      p.body.position.y = 0.01f * breathe;
      p.leftArm.rotation.z = 4.0f + 2.0f * breathe;
      p.rightArm.rotation.z = -4.0f - 2.0f * breathe;
      break;
    }
    case PoseKind::Walk: {
      const float stride = Clamp01(speed);
      const float swing = std::sin(frac * kTau);
      p.body.position.y = 0.04f * stride * std::fabs(std::sin(frac * kTau));
      p.body.rotation.x = 6.0f * stride;  // lean into the walk
      p.leftLeg.rotation.x = 30.0f * stride * swing;
      p.rightLeg.rotation.x = -30.0f * stride * swing;
      p.leftArm.rotation.x = -25.0f * stride * swing;
      p.rightArm.rotation.x = 25.0f * stride * swing;
      break;
    }
    case PoseKind::Wait: {
      // Looks around slowly.
      p.head.rotation.y = 35.0f * std::sin(seconds * kTau * 0.25f);
      p.leftArm.rotation.z = 10.0f;
      p.rightArm.rotation.z = -10.0f;
      break;
    }
    case PoseKind::Work: {
      const float tap = std::sin(frac * kTau * 2.0f);
      p.body.rotation.x = 15.0f;
      p.head.rotation.x = 20.0f;
      p.leftArm.rotation.x = -70.0f + 10.0f * tap;
      p.rightArm.rotation.x = -70.0f - 10.0f * tap;
      break;
    }
    case PoseKind::Attack: {
      const float s = Strike(once);
      switch (variant) {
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
      break;
    }
    case PoseKind::InterruptAttack: {
      const float back = 1.0f - once;
      p.rightArm.rotation.x = -40.0f * back;
      break;
    }
    case PoseKind::Die: {
      // Gun: falls backwards; bazooka: thrown up and back.
      const float fall = Clamp01(once * 1.5f);
      p.body.rotation.x = -90.0f * fall;
      p.body.position.y = variant == 1 ? 0.8f * std::sin(once * 3.14159f) : 0.0f;
      p.leftArm.rotation.z = 60.0f * fall;
      p.rightArm.rotation.z = -60.0f * fall;
      break;
    }
    case PoseKind::Eject: {
      p.body.position.y = 3.0f * once;
      p.body.rotation.y = 720.0f * once;
      p.body.rotation.z = 20.0f * std::sin(seconds * kTau);
      break;
    }
    case PoseKind::Victory: {
      const float jump = std::fabs(std::sin(frac * kTau));
      p.body.position.y = 0.3f * jump;
      p.leftArm.rotation.z = 150.0f;
      p.rightArm.rotation.z = -150.0f;
      break;
    }
    case PoseKind::Scare: {
      const float shake = std::sin(seconds * kTau * 6.0f);
      p.body.rotation.x = -10.0f;
      p.body.rotation.z = 3.0f * shake;
      p.leftArm.rotation.z = 120.0f;
      p.rightArm.rotation.z = -120.0f;
      break;
    }
    case PoseKind::UseItem: {
      const float reach = std::sin(once * 3.14159f);
      p.rightArm.rotation.x = -120.0f * reach;
      p.head.rotation.x = -15.0f * reach;
      break;
    }
    case PoseKind::TeleportIn: {
      p.body.position.y = -1.5f * once;  // sinks into the vent
      p.visibility = 1.0f - once;
      break;
    }
    case PoseKind::TeleportOut: {
      p.body.position.y = -1.5f * (1.0f - once);  // rises out of the vent
      p.visibility = once;
      break;
    }
  }
  return p;
}

AnimatorPose BlendPoses(const AnimatorPose& a, const AnimatorPose& b, float t) {
  t = Clamp01(t);
  AnimatorPose p = b;  // identity (state, clip, time) of the state faded into
  p.blend = t;
  p.visibility = a.visibility + (b.visibility - a.visibility) * t;
  p.body = Lerp(a.body, b.body, t);
  p.head = Lerp(a.head, b.head, t);
  p.leftArm = Lerp(a.leftArm, b.leftArm, t);
  p.rightArm = Lerp(a.rightArm, b.rightArm, t);
  p.leftLeg = Lerp(a.leftLeg, b.leftLeg, t);
  p.rightLeg = Lerp(a.rightLeg, b.rightLeg, t);
  return p;
}

}  // namespace lurk
