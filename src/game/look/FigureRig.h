// Moves the parts of a figure (FigureParts) from what its animator plays: each LateUpdate, after the
// animator has advanced, it writes one matrix per bone, which every skinned renderer of the figure
// draws with. The feet step with the distance the character really travels, so they stay planted
// at any speed; the state playing shapes the rest: breathing, a pose per kind of task, a wind-up
// and lunge before each weapon's blow, fear, the vent, the win, the eject, and a fall per weapon
// (cut in two, knocked back, thrown by a blast). Everything eases over a few frames and stops
// while game time is frozen.
#pragma once

#include <array>

#include <glm/glm.hpp>

#include "engine/anim/AnimatorPose.h"
#include "engine/object/Component.h"
#include "game/look/FigureParts.h"

namespace lurk {

class Animator;
class Character;
struct Material;
class MeshRenderer;

class FigureRig : public Component {
 public:
  static constexpr float kStride = 1.15f;  // metres travelled per full walking cycle (two steps)

  Animator* animator = nullptr;    // the one on the same object when left empty
  Transform* mover = nullptr;      // whose travel sets the steps: the parent chain's top when empty
  Character* character = nullptr;  // for the task being worked on and the blow's timing
  Material* tint = nullptr;        // the body's material, charred by a blast
  float blowSeconds = 0.3f;        // when an attack's blow lands, for characters with no weapon data
  float attackSeconds = 0.8f;

  // Points the renderer at this rig's bones.
  void Attach(MeshRenderer* renderer);
  const std::array<glm::mat4, kFigureBoneCount>& bones() const { return bones_; }
  float walkPhase() const { return phase_; }
  float walkWeight() const { return walk_; }
  // Stands the figure up again and forgets the steps (a member back from the pool).
  void ResetPose();

  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

  struct Joint {
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f};  // degrees about x, y, z
    float squash = 1.0f;       // height scale (breathing, landing)
  };
  struct Limbs {
    Joint hips, chest, head, armL, armR, footL, footR;
    float handLevel = 0.0f;  // 1 keeps the weapon pointing level whatever the arm does
  };

 private:
  void Track(float dt);
  Limbs Target(const AnimatorPose& pose, float dt);
  void Compose(const Limbs& l, const glm::mat4& whole, const glm::mat4& upper, const glm::mat4& lower);
  void Die(const AnimatorPose& pose, Limbs& l, glm::mat4& whole, glm::mat4& upper, glm::mat4& lower);
  void Feet(Limbs& l) const;

  std::array<glm::mat4, kFigureBoneCount> bones_{};
  Limbs eased_;
  glm::vec3 lastPosition_{0.0f};
  bool tracked_ = false;
  float speed_ = 0.0f;  // smoothed metres per second over the floor
  float phase_ = 0.0f;
  float walk_ = 0.0f;  // 0 standing .. 1 walking
  PoseKind kind_ = PoseKind::Idle;
  int variant_ = -1;
  float stateTime_ = 0.0f;
  float clock_ = 0.0f;
  glm::vec3 away_{0.0f, 0.0f, -1.0f};  // for a fall: away from the killer, in the figure's frame
  glm::vec4 tintRest_{1.0f};
  bool charred_ = false;
};

}  // namespace lurk
