// What an animator shows this frame, as data a renderer draws from: the state and clip playing, how
// far through it is, and procedural offsets of the body, head, arms and legs relative to the rest
// pose (positions in metres, rotations in degrees about the joint's local x, y, z).
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

namespace lurk {

// The procedural motion a state drives.
enum class PoseKind : std::uint8_t {
  Idle,
  Walk,
  Wait,
  Work,
  Attack,  // variant: attack type number
  InterruptAttack,
  Die,  // variant: fall kind number
  Eject,
  Victory,
  Scare,
  UseItem,
  TeleportIn,
  TeleportOut,
};

const char* PoseKindName(PoseKind kind);

struct JointOffset {
  glm::vec3 position{0.0f};
  glm::vec3 rotation{0.0f};
};

struct AnimatorPose {
  int stateHash = 0;
  const char* clip = "";  // name of the clip playing (owned by the controller)
  PoseKind kind = PoseKind::Idle;
  int variant = 0;
  float normalizedTime = 0.0f;  // whole plays plus the fraction of the current one
  float blend = 1.0f;           // weight of this state against the one it fades from (0..1)
  float visibility = 1.0f;      // 0 while the figure is sunk into a vent
  JointOffset body, head, leftArm, rightArm, leftLeg, rightLeg;
};

// The pose of `kind` at `seconds` into the state (`normalized` through its clip); `speed` is the
// walking parameter, which sets the stride.
AnimatorPose ComputePose(PoseKind kind, int variant, float seconds, float normalized, float speed);

// Per-joint blend: a at t = 0, b at t = 1.
AnimatorPose BlendPoses(const AnimatorPose& a, const AnimatorPose& b, float t);

}  // namespace lurk
