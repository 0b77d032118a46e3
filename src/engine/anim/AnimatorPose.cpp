/*
 * Computes procedural poses as joint offsets from rest. A table maps each kind to a plain
 * function, and its constructor enters the four defined here. ComputePose starts from a default
 * pose, fills in its identity and lets the function move the joints; BlendPoses mixes two finished
 * poses into one.
 */
#include "engine/anim/AnimatorPose.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"

namespace lurk {

namespace {
constexpr float kTau = 6.28318530718f;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Angles are blended as plain degrees on each axis, not along the shortest arc: halfway from 350
// to 10 is 180.
JointOffset Lerp(const JointOffset& a, const JointOffset& b, float t) {
  return {a.position + (b.position - a.position) * t, a.rotation + (b.rotation - a.rotation) * t};
}

void Idle(AnimatorPose& p, float seconds, float /*normalized*/, float /*speed*/) {
  // Half a turn per second gives one breath every two seconds, whatever the clip's length.
  const float breathe = std::sin(seconds * kTau * 0.5f);
  p.body.position.y = 0.01f * breathe;
  p.leftArm.rotation.z = 4.0f + 2.0f * breathe;
  p.rightArm.rotation.z = -4.0f - 2.0f * breathe;
}

void Walk(AnimatorPose& p, float /*seconds*/, float normalized, float speed) {
  const float frac = LoopFraction(normalized);
  // Speeds above 1 lengthen the stride no further; at 0 or below every offset here is zero.
  const float stride = Clamp01(speed);
  const float swing = std::sin(frac * kTau);
  // The absolute value gives two bobs per cycle, one for each leg's swing: fractions 0.25 and 0.75
  // both reach the full height.
  p.body.position.y = 0.04f * stride * std::fabs(std::sin(frac * kTau));
  p.body.rotation.x = 6.0f * stride;  // lean into the walk
  p.leftLeg.rotation.x = 30.0f * stride * swing;
  p.rightLeg.rotation.x = -30.0f * stride * swing;
  p.leftArm.rotation.x = -25.0f * stride * swing;
  p.rightArm.rotation.x = 25.0f * stride * swing;
}

void Wait(AnimatorPose& p, float seconds, float /*normalized*/, float /*speed*/) {
  p.head.rotation.y = 35.0f * std::sin(seconds * kTau * 0.25f);
  p.leftArm.rotation.z = 10.0f;
  p.rightArm.rotation.z = -10.0f;
}

void Work(AnimatorPose& p, float /*seconds*/, float normalized, float /*speed*/) {
  // Two taps per play of the clip; the opposite signs below make the hands alternate between -60
  // and -80 degrees.
  const float tap = std::sin(LoopFraction(normalized) * kTau * 2.0f);
  p.body.rotation.x = 15.0f;
  p.head.rotation.x = 20.0f;
  p.leftArm.rotation.x = -70.0f + 10.0f * tap;
  p.rightArm.rotation.x = -70.0f - 10.0f * tap;
}
}  // namespace

// Rounding down keeps the result from going negative: 2.75 gives 0.75, and so does -0.25.
float LoopFraction(float normalized) { return normalized - std::floor(normalized); }
float PlayedOnce(float normalized) { return Clamp01(normalized); }

PoseTable::PoseTable() {
  Set(PoseKind::Idle, Idle);
  Set(PoseKind::Walk, Walk);
  Set(PoseKind::Wait, Wait);
  Set(PoseKind::Work, Work);
}

PoseTable& PoseTable::Set(PoseKind kind, PoseFunction draw) {
  // The id is unsigned, so only the upper bound needs a test.
  if (kind.id >= MaxKinds) {
    Log::Errorf("[Animator] pose kind {} is past the table's {} kinds; not added", int{kind.id}, MaxKinds);
    return *this;
  }
  draw_[kind.id] = draw;
  return *this;
}

PoseFunction PoseTable::Find(PoseKind kind) const { return kind.id < MaxKinds ? draw_[kind.id] : nullptr; }

AnimatorPose ComputePose(PoseFunction draw, PoseKind kind, int variant, float seconds, float normalized,
                         float speed) {
  AnimatorPose p;
  p.kind = kind;
  p.variant = variant;
  p.normalizedTime = normalized;
  if (draw != nullptr) draw(p, seconds, normalized, speed);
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
