// What an animator shows this frame, as data a renderer draws from: the state and clip playing, how
// far through it is, and procedural offsets of the body, head, arms and legs relative to the rest
// pose (positions in metres, rotations in degrees about the joint's local x, y, z).
#pragma once

#include <array>
#include <cstdint>

#include <glm/glm.hpp>

namespace lurk {

// The procedural motion a state drives, as a small number. The engine draws the motions any
// character has (standing, walking, looking around, busy with its hands); a game numbers its own
// kinds from FirstGameKind and hands their pose functions in with a PoseTable.
struct PoseKind {
  std::uint8_t id = 0;

  constexpr operator int() const { return id; }  // kinds are switched on and compared as numbers
  friend constexpr bool operator==(PoseKind a, PoseKind b) = default;

  static const PoseKind Idle;
  static const PoseKind Walk;
  static const PoseKind Wait;  // looks around slowly
  static const PoseKind Work;  // bent over, hands busy
  static constexpr std::uint8_t FirstGameKind = 4;
};
inline constexpr PoseKind PoseKind::Idle{0};
inline constexpr PoseKind PoseKind::Walk{1};
inline constexpr PoseKind PoseKind::Wait{2};
inline constexpr PoseKind PoseKind::Work{3};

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
  float visibility = 1.0f;      // 0 while the figure is out of sight (sunk through the floor)
  JointOffset body, head, leftArm, rightArm, leftLeg, rightLeg;
};

// Fills in the joints of `pose` (kind, variant and normalizedTime are already set) at `seconds`
// into the state, `normalized` through its clip; `speed` is the walking parameter, which sets the
// stride.
using PoseFunction = void (*)(AnimatorPose& pose, float seconds, float normalized, float speed);

// The pose functions by kind. A new table draws the engine's own kinds; a game adds its kinds with
// Set and gives the table to the controllers it builds.
class PoseTable {
 public:
  static constexpr int MaxKinds = 32;

  PoseTable();
  // A kind at or past MaxKinds is refused with a log line (the table is unchanged).
  PoseTable& Set(PoseKind kind, PoseFunction draw);
  PoseFunction Find(PoseKind kind) const;  // null when no function draws the kind

 private:
  std::array<PoseFunction, MaxKinds> draw_{};
};

// The pose of `kind` at `seconds` into the state through `draw`; the rest pose when `draw` is null.
AnimatorPose ComputePose(PoseFunction draw, PoseKind kind, int variant, float seconds, float normalized,
                         float speed);

// Per-joint blend: a at t = 0, b at t = 1.
AnimatorPose BlendPoses(const AnimatorPose& a, const AnimatorPose& b, float t);

// Helpers for pose functions: the fraction of the current play of a looping clip, and the progress
// of a clip that plays once and holds its last frame.
float LoopFraction(float normalized);
float PlayedOnce(float normalized);

}  // namespace lurk
