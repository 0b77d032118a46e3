/*
 * Plays keyed poses by adding up scaled time and working out the whole pose from it each frame.
 * Sample leaves the playback clock alone, so Update carries on from its own time afterwards.
 */
#include "engine/anim/PathAnimation.h"

#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/app/World.h"
#include "engine/object/GameObject.h"

namespace lurk {

void PathAnimation::Play() {
  time_ = 0.0f;
  playing_ = true;
  Sample(0.0f);
}

void PathAnimation::Sample(float seconds) {
  if (keys.empty()) return;
  Transform* t = transform();
  std::size_t next = 0;
  while (next < keys.size() && keys[next].time < seconds) ++next;
  // Times up to the first key or past the last hold that end's pose.
  if (next == 0 || next == keys.size()) {
    const PathKey& k = next == 0 ? keys.front() : keys.back();
    t->localPosition = k.position;
    t->localRotation = QuatFromEulerDegrees(k.eulerAngles);
    return;
  }
  const PathKey& a = keys[next - 1];
  const PathKey& b = keys[next];
  const float span = b.time - a.time;
  float u = span > 0.0f ? (seconds - a.time) / span : 1.0f;
  // For example, a quarter of the way becomes about 0.16.
  u = u * u * (3.0f - 2.0f * u);  // ease in and out between keys
  t->localPosition = glm::mix(a.position, b.position, u);
  t->localRotation = glm::slerp(QuatFromEulerDegrees(a.eulerAngles), QuatFromEulerDegrees(b.eulerAngles), u);
}

void PathAnimation::Update() {
  if (!playing_) return;
  time_ += world().time().deltaTime;
  const float end = length();
  if (time_ >= end) {
    if (loop && end > 0.0f) {
      // The overshoot is kept: a 2 second path at 2.1 resumes at 0.1.
      time_ = std::fmod(time_, end);
    } else {
      time_ = end;
      playing_ = false;
    }
  }
  Sample(time_);
}

}  // namespace lurk
