#include "game/look/FigureRig.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/app/World.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/AttackingFiniteState.h"
#include "game/gameplay/Character.h"
#include "game/gameplay/DieType.h"
#include "game/gameplay/GamePoses.h"
#include "game/gameplay/WorkingFiniteState.h"

namespace lurk {

namespace {

using S = FigureShape;
using Joint = FigureRig::Joint;
using Limbs = FigureRig::Limbs;
constexpr float kTau = 6.28318530718f;
const glm::mat4 I(1.0f);
const glm::vec3 kUp(0.0f, 1.0f, 0.0f);

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Smooth(float t) {
  t = Clamp01(t);
  return t * t * (3.0f - 2.0f * t);
}
float EaseOut(float t) {
  t = Clamp01(t);
  return 1.0f - (1.0f - t) * (1.0f - t);
}
float EaseIn(float t) {
  t = Clamp01(t);
  return t * t;
}

Joint Mix(const Joint& a, const Joint& b, float t) {
  return {a.position + (b.position - a.position) * t, a.rotation + (b.rotation - a.rotation) * t,
          a.squash + (b.squash - a.squash) * t};
}

void EaseTo(Joint& cur, const Joint& target, float k) { cur = Mix(cur, target, k); }

// The joint's turn (and squash) about `pivot`, then its offset.
glm::mat4 About(glm::vec3 pivot, const Joint& j) {
  glm::mat4 m = glm::translate(I, pivot + j.position) * glm::mat4_cast(QuatFromEulerDegrees(j.rotation));
  if (j.squash != 1.0f) {
    const float wide = 1.0f / std::sqrt(std::max(0.2f, j.squash));  // keeps the volume
    m = glm::scale(m, glm::vec3(wide, j.squash, wide));
  }
  return glm::translate(m, -pivot);
}

// Lying down: a turn of `degrees` about the floor line across `towards`, lifted so the body rests
// on the floor instead of sinking into it.
glm::mat4 Fall(glm::vec3 towards, float degrees, float radius) {
  const glm::vec3 axis = glm::cross(kUp, towards);
  const float a = glm::radians(degrees);
  return glm::translate(I, kUp * (radius * std::fabs(std::sin(a)))) * glm::rotate(I, a, axis);
}

// One weapon's wind-up and blow, as the arm, chest and hips poses at both ends.
struct Strike {
  Limbs windUp, blow;
};

Strike StrikeFor(int type) {
  Strike s;
  switch (type) {
    case 0:  // bare hands: the fist drawn back, then a punch with the whole body behind it
      s.windUp.armR.rotation = {45, 0, -10};
      s.windUp.chest.rotation = {-4, 28, 0};
      s.windUp.hips.position = {0, 0, -0.05f};
      s.blow.armR.rotation = {-95, 0, 5};
      s.blow.chest.rotation = {12, -28, 0};
      s.blow.hips.position = {0, 0, 0.14f};
      s.blow.armL.rotation = {30, 0, 10};
      break;
    case 1:  // knife: raised over the head, then stabbed down
      s.windUp.armR.rotation = {-165, 0, -10};
      s.windUp.handLevel = 0.45f;  // the point down over the head
      s.windUp.chest.rotation = {-10, 12, 0};
      s.windUp.head.rotation = {-10, 0, 0};
      s.blow.armR.rotation = {-35, 0, 0};
      s.blow.chest.rotation = {22, -10, 0};
      s.blow.hips.position = {0, -0.03f, 0.14f};
      break;
    case 2:  // katana: drawn far to the side, then a wide slash across
      s.windUp.armR.rotation = {-80, 110, 0};
      s.windUp.handLevel = 1.0f;  // the blade stays flat through the sweep
      s.windUp.armL.rotation = {-60, -40, 0};
      s.windUp.chest.rotation = {-4, 50, 0};
      s.blow.armR.rotation = {-80, -95, 0};
      s.blow.handLevel = 1.0f;
      s.blow.armL.rotation = {20, 0, 20};
      s.blow.chest.rotation = {14, -55, 0};
      s.blow.hips.position = {0, -0.03f, 0.16f};
      break;
    case 3:  // pistol: raised and aimed, then the kick of the shot
      s.windUp.armR.rotation = {-90, -8, 0};
      s.windUp.handLevel = 1.0f;
      s.windUp.chest.rotation = {0, -15, 0};
      s.blow.armR.rotation = {-125, -8, 0};
      s.blow.handLevel = 0.6f;
      s.blow.chest.rotation = {-10, -15, 0};
      s.blow.hips.position = {0, 0, -0.05f};
      break;
    default:  // bazooka: shouldered with both hands, then a recoil that rocks the whole figure
      s.windUp.armR.rotation = {-75, 0, 0};
      s.windUp.armL.rotation = {-80, -35, 0};
      s.windUp.handLevel = 1.0f;
      s.windUp.chest.rotation = {-4, 0, 0};
      s.windUp.hips.squash = 0.94f;
      s.blow.armR.rotation = {-100, 0, 0};
      s.blow.armL.rotation = {-100, -35, 0};
      s.blow.handLevel = 1.0f;
      s.blow.chest.rotation = {-20, 0, 0};
      s.blow.hips.position = {0, 0, -0.2f};
      break;
  }
  return s;
}

Limbs MixLimbs(const Limbs& a, const Limbs& b, float t) {
  Limbs l;
  l.hips = Mix(a.hips, b.hips, t);
  l.chest = Mix(a.chest, b.chest, t);
  l.head = Mix(a.head, b.head, t);
  l.armL = Mix(a.armL, b.armL, t);
  l.armR = Mix(a.armR, b.armR, t);
  l.footL = Mix(a.footL, b.footL, t);
  l.footR = Mix(a.footR, b.footR, t);
  l.handLevel = a.handLevel + (b.handLevel - a.handLevel) * t;
  return l;
}

// A pose per kind of task, `t` seconds into the work.
void Work(WorkType type, float t, Limbs& l) {
  switch (type) {
    case WorkType::FIX: {  // hammering at a panel
      const float hit = std::max(0.0f, std::sin(t * kTau * 2.2f));
      l.chest.rotation = {22, 0, 0};
      l.head.rotation = {15, 0, 0};
      l.armR.rotation = {-70 + 50 * hit, 0, -5};
      l.armL.rotation = {-45, 0, 10};
      break;
    }
    case WorkType::TEA: {  // sipping from a cup now and then
      const float sip = Smooth(std::sin(t * kTau * 0.4f) * 2.0f - 1.0f);
      l.armR.rotation = {-70 - 45 * sip, 0, 28};
      l.armL.rotation = {-10, 0, 12};
      l.head.rotation = {-14 * sip, 0, 0};
      l.chest.squash = 1.0f + 0.02f * std::sin(t * kTau * 0.5f);
      break;
    }
    case WorkType::SETTING: {  // turning two dials
      const float turn = std::sin(t * kTau * 0.9f);
      l.chest.rotation = {12, 0, 0};
      l.armL.rotation = {-80, 0, 25 * turn};
      l.armR.rotation = {-80, 0, 25 * turn};
      l.head.rotation = {10, 8 * turn, 0};
      break;
    }
    case WorkType::WATER: {  // watering with a swaying can
      const float sway = std::sin(t * kTau * 0.6f);
      l.chest.rotation = {18, 0, 8 * sway};
      l.armR.rotation = {-75, 0, -10 + 10 * sway};
      l.armL.rotation = {-30, 0, 15};
      l.head.rotation = {22, 0, 0};
      break;
    }
    case WorkType::LIGHTING: {  // on tiptoe, screwing in a lamp overhead
      const float screw = std::sin(t * kTau * 1.6f);
      l.chest.rotation = {-10, 0, 0};
      l.head.rotation = {-28, 0, 0};
      l.armL.rotation = {-165, 0, -8};
      l.armR.rotation = {-160, 12 * screw, 8};
      l.hips.position = {0, 0.03f + 0.015f * screw, 0};
      break;
    }
    case WorkType::CODE: {  // typing fast, head down
      const float tap = std::sin(t * kTau * 6.0f);
      l.chest.rotation = {14, 0, 0};
      l.head.rotation = {24, 0, 0};
      l.armL.rotation = {-55 + 8 * tap, 0, -10};
      l.armR.rotation = {-55 - 8 * tap, 0, 10};
      break;
    }
  }
}

}  // namespace

void FigureRig::Attach(MeshRenderer* renderer) {
  if (renderer == nullptr) return;
  renderer->bones = bones_.data();
  renderer->boneCount = kFigureBoneCount;
}

void FigureRig::Awake() {
  if (animator == nullptr) animator = GetComponent<Animator>();
  if (mover == nullptr) {
    mover = transform();
    while (mover->parent() != nullptr) mover = mover->parent();
  }
  if (tint != nullptr) tintRest_ = tint->color;
  bones_.fill(I);
}

void FigureRig::OnEnable() { tracked_ = false; }

void FigureRig::ResetPose() {
  tracked_ = false;
  speed_ = 0.0f;
  walk_ = 0.0f;
  phase_ = 0.0f;
  eased_ = Limbs{};
  kind_ = PoseKind::Idle;
  variant_ = -1;
  stateTime_ = 0.0f;
  if (tint != nullptr && charred_) tint->color = tintRest_;
  charred_ = false;
  bones_.fill(I);
}

void FigureRig::Track(float dt) {
  const glm::vec3 p = mover->position();
  glm::vec3 d = p - lastPosition_;
  d.y = 0.0f;
  lastPosition_ = p;
  float moved = glm::length(d);
  if (!tracked_ || moved > 1.5f) moved = 0.0f;  // a spawn or a teleport, not a step
  tracked_ = true;
  if (dt <= 0.0f) return;
  speed_ += (moved / dt - speed_) * std::min(1.0f, dt * 14.0f);
  phase_ += moved / kStride;
  phase_ -= std::floor(phase_);
  const float want = speed_ > 0.25f ? 1.0f : 0.0f;
  walk_ += (want - walk_) * std::min(1.0f, dt * 10.0f);
}

// The feet in a walking cycle: each is planted (moving back under the body exactly as fast as the
// body moves on) for half the cycle, and swings forward through the air for the other half.
void FigureRig::Feet(Limbs& l) const {
  const float reach = kStride * 0.25f * walk_;
  auto foot = [&](float offset, Joint& j) {
    const float u = phase_ + offset - std::floor(phase_ + offset);
    if (u < 0.5f) {
      j.position.z = reach - (u / 0.5f) * 2.0f * reach;
      j.rotation.x = 0.0f;
    } else {
      const float s = (u - 0.5f) / 0.5f;
      j.position.z = -reach + Smooth(s) * 2.0f * reach;
      j.position.y = 0.11f * walk_ * std::sin(s * 3.14159f);
      j.rotation.x = -25.0f * walk_ * std::sin(s * 3.14159f);
    }
  };
  foot(0.0f, l.footL);
  foot(0.5f, l.footR);
}

FigureRig::Limbs FigureRig::Target(const AnimatorPose& pose, float dt) {
  Limbs l;
  // Arms, head and body as the state's clip moves them.
  l.hips.rotation = pose.body.rotation;
  l.hips.position = pose.body.position;
  l.head.rotation = pose.head.rotation;
  l.armL.rotation = pose.leftArm.rotation;
  l.armR.rotation = pose.rightArm.rotation;
  const float breath = std::sin(clock_ * kTau / 2.4f);
  switch (pose.kind) {
    case PoseKind::Idle:
    case PoseKind::Wait:
      l.chest.squash = 1.0f + 0.025f * breath;
      l.head.position.y = 0.008f * breath;
      l.armL.rotation.z += 3.0f * breath;
      l.armR.rotation.z -= 3.0f * breath;
      break;
    case PoseKind::Walk:
      l.hips.position = glm::vec3(0.0f);
      l.hips.rotation = glm::vec3(0.0f);
      l.armL.rotation = glm::vec3(0.0f);
      l.armR.rotation = glm::vec3(0.0f);
      break;
    case PoseKind::Work:
      l = Limbs{};
      if (character != nullptr) {
        if (auto* w = dynamic_cast<WorkingFiniteState*>(character->CurrentState()))
          Work(w->workType, stateTime_, l);
      }
      break;
    case GamePoses::Attack: {
      l = Limbs{};
      float p = stateTime_ / std::max(0.05f, attackSeconds),
            blow = blowSeconds / std::max(0.05f, attackSeconds);
      if (character != nullptr) {
        if (auto* a = dynamic_cast<AttackingFiniteState*>(character->CurrentState())) {
          p = a->process();
          blow = a->attackTiming;
        }
      }
      blow = std::clamp(blow, 0.05f, 0.9f);
      const Strike s = StrikeFor(pose.variant);
      const float windEnd = blow * 0.72f;
      if (p < windEnd) {
        l = MixLimbs(Limbs{}, s.windUp, Smooth(p / windEnd));
      } else if (p < blow) {
        l = MixLimbs(s.windUp, s.blow, EaseOut((p - windEnd) / (blow - windEnd)));
      } else {
        // Held for a moment after the blow, then back to rest.
        const float after = (p - blow) / (1.0f - blow);
        l = MixLimbs(s.blow, Limbs{}, Smooth((after - 0.2f) / 0.8f));
      }
      break;
    }
    case GamePoses::Scare: {
      const float shake = std::sin(clock_ * kTau * 7.0f);
      l.chest.rotation = {-12, 0, 4 * shake};
      l.head.rotation = {-15, 10 * shake, 0};
      l.chest.squash = 0.95f;
      break;
    }
    case GamePoses::Victory: {
      const float frac = pose.normalizedTime - std::floor(pose.normalizedTime);
      l.hips.position = glm::vec3(0.0f);
      l.hips.rotation = glm::vec3(0.0f);
      l.armL.rotation = {0, 0, 150 + 15 * std::sin(frac * kTau * 2.0f)};
      l.armR.rotation = {0, 0, -150 - 15 * std::sin(frac * kTau * 2.0f)};
      l.head.rotation = {-15, 0, 0};
      l.chest.squash = 1.0f + 0.06f * std::sin(frac * kTau);
      break;
    }
    case GamePoses::Eject:
    case GamePoses::TeleportIn:
    case GamePoses::TeleportOut:
      l.hips.position = glm::vec3(0.0f);
      l.hips.rotation = glm::vec3(0.0f);
      l.armL.rotation = {0, 0, 40};
      l.armR.rotation = {0, 0, -40};
      break;
    default: break;
  }
  (void)dt;
  if (pose.kind != GamePoses::Eject && pose.kind != GamePoses::Die) {
    // Walking (also while working a dash or a strike): the steps, a bounce at each, the lean, the
    // arms swinging against the feet.
    const float swing = std::sin(phase_ * kTau);
    const float bounce = 0.5f - 0.5f * std::cos(phase_ * 2.0f * kTau);
    l.hips.position.y += 0.035f * walk_ * bounce;
    l.hips.rotation.x += 7.0f * walk_;
    l.hips.rotation.y += 6.0f * walk_ * swing;
    const float arms = pose.kind == PoseKind::Walk || pose.kind == PoseKind::Idle ? 1.0f : 0.3f;
    l.armL.rotation.x += -32.0f * walk_ * swing * arms;
    l.armR.rotation.x += 32.0f * walk_ * swing * arms;
    l.head.rotation.y -= 4.0f * walk_ * swing;
  }
  return l;
}

void FigureRig::Die(const AnimatorPose& pose, Limbs& l, glm::mat4& whole, glm::mat4& upper,
                    glm::mat4& lower) {
  const float t = stateTime_;
  const glm::vec3 away = away_;
  const glm::vec3 side = glm::normalize(glm::cross(away, kUp));
  l = Limbs{};
  if (pose.variant == static_cast<int>(DieType::CUT)) {
    // The upper half slides off the cut and falls beside the legs, which totter and topple after.
    const float drop = EaseIn(t / 0.42f);
    const float settle =
        t > 0.42f ? 4.0f * std::exp(-(t - 0.42f) * 9.0f) * std::sin((t - 0.42f) * 30.0f) : 0.0f;
    const glm::vec3 waist(0.0f, S::kWaist, 0.0f);
    upper = glm::translate(I, side * (0.42f * drop) + away * (0.12f * drop) - kUp * (0.2f * drop)) *
            glm::translate(I, waist) * glm::rotate(I, glm::radians(-(96.0f * drop + settle)), away) *
            glm::translate(I, -waist);
    const float topple = EaseIn((t - 0.25f) / 0.4f);
    lower = Fall(-side, 85.0f * topple, 0.27f);
    l.armL.rotation = {-40.0f * drop, 0, 70.0f * drop};
    l.armR.rotation = {-40.0f * drop, 0, -70.0f * drop};
    l.head.rotation = {0, 0, 25.0f * drop};
    return;
  }
  if (pose.variant == static_cast<int>(DieType::BAZOOKA)) {
    // Thrown up and away by the blast, tumbling, landing on its back with a bounce.
    const float s = Clamp01(t / 0.7f);
    const float height = 1.2f * 4.0f * s * (1.0f - s) +
                         (t > 0.7f && t < 0.9f ? 0.1f * std::sin((t - 0.7f) / 0.2f * 3.14159f) : 0.0f);
    const float spin = 450.0f * EaseOut(s);
    whole = glm::translate(I, away * (0.85f * EaseOut(s)) + kUp * height) * Fall(away, spin, 0.28f);
    const float flail = std::sin(t * 22.0f) * (1.0f - s);
    l.armL.rotation = {-30, 0, 110 + 30 * flail};
    l.armR.rotation = {-30, 0, -110 - 30 * flail};
    l.footL.rotation = {-40.0f * s, 0, 0};
    l.footR.rotation = {-20.0f * s, 0, 0};
    return;
  }
  // Shot: knocked back off its feet and down onto its back.
  const float slide = EaseOut(t / 0.3f);
  const float fall = t < 0.4f ? 94.0f * EaseIn(t / 0.4f) : 90.0f + 4.0f * std::exp(-(t - 0.4f) * 10.0f);
  whole = glm::translate(I, away * (0.5f * slide)) * Fall(away, fall, 0.28f);
  l.armL.rotation = {-20, 0, 120.0f * Smooth(t / 0.3f)};
  l.armR.rotation = {-20, 0, -120.0f * Smooth(t / 0.3f)};
  l.footL.rotation = {-50.0f * Smooth(t / 0.35f), 0, 0};
  l.footR.rotation = {-30.0f * Smooth(t / 0.35f), 0, 0};
  l.head.rotation = {-20.0f * Smooth(t / 0.3f), 0, 0};
}

void FigureRig::Compose(const Limbs& l, const glm::mat4& whole, const glm::mat4& upper,
                        const glm::mat4& lower) {
  const glm::mat4 hips = whole * lower * About({0, S::kHipPivot, 0}, l.hips);
  // A blade's cut parts the halves: the upper one then follows its own fall instead of the legs'.
  const glm::mat4 chest = whole * upper * (upper == I ? lower : I) * About({0, S::kHipPivot, 0}, l.hips) *
                          About({0, S::kWaist, 0}, l.chest);
  bones_[kBoneHips] = hips;
  bones_[kBoneChest] = chest;
  bones_[kBoneHead] = chest * About({0, S::kNeck, 0}, l.head);
  bones_[kBoneArmL] = chest * About(S::ShoulderL(), l.armL);
  bones_[kBoneArmR] = chest * About(S::ShoulderR(), l.armR);
  // The grip turns back against the arm's swing as far as `handLevel` asks (guns stay level).
  Joint grip;
  grip.rotation.x = -l.armR.rotation.x * l.handLevel;
  bones_[kBoneHand] = bones_[kBoneArmR] * About(S::HandR(), grip);
  bones_[kBoneFootL] = whole * lower * About({S::kFootX, 0.07f, 0}, l.footL);
  bones_[kBoneFootR] = whole * lower * About({-S::kFootX, 0.07f, 0}, l.footR);
  // Folded to nothing at the waist's centre while the halves are one body (a bending waist would
  // otherwise show them).
  const bool apart = upper != I;
  const glm::mat4 folded = glm::translate(I, {0, S::kWaist, 0}) * glm::scale(I, glm::vec3(0.0f)) *
                           glm::translate(I, {0, -S::kWaist, 0});
  bones_[kBoneCutLower] = apart ? hips : hips * folded;
  bones_[kBoneCutUpper] = apart ? chest : chest * folded;
}

void FigureRig::LateUpdate() {
  if (animator == nullptr || mover == nullptr) return;
  // Bones are only for drawing; the steps start afresh should drawing begin later.
  if (!world().drawing()) {
    tracked_ = false;
    return;
  }
  const float dt = world().time().deltaTime;
  clock_ += dt;
  Track(dt);
  const AnimatorPose& pose = animator->pose();
  if (pose.kind != kind_ || pose.variant != variant_) {
    const bool dying = pose.kind == GamePoses::Die && kind_ != GamePoses::Die;
    kind_ = pose.kind;
    variant_ = pose.variant;
    stateTime_ = 0.0f;
    if (dying) {
      // Away from whoever struck: the impostor, when there is one on the stage.
      away_ = glm::vec3(0.0f, 0.0f, -1.0f);
      if (GameObject* killer = scene().FindWithTag("Player")) {
        glm::vec3 d = mover->position() - killer->transform().position();
        d.y = 0.0f;
        if (glm::dot(d, d) > 1e-4f) {
          const glm::vec3 local = glm::inverse(transform()->rotation()) * glm::normalize(d);
          away_ = glm::normalize(glm::vec3(local.x, 0.0f, local.z));
        }
      }
    } else if (kind_ != GamePoses::Die && charred_) {
      if (tint != nullptr) tint->color = tintRest_;
      charred_ = false;
    }
  } else {
    stateTime_ += dt;
  }

  glm::mat4 whole = I, upper = I, lower = I;
  Limbs target;
  if (kind_ == GamePoses::Die) {
    Die(pose, target, whole, upper, lower);
    if (pose.variant == static_cast<int>(DieType::BAZOOKA) && tint != nullptr) {
      tint->color =
          glm::mix(tintRest_, glm::vec4(0.24f, 0.22f, 0.21f, tintRest_.a), Smooth(stateTime_ / 0.25f));
      charred_ = true;
    }
    eased_ = target;  // a fall is timed to the frame
  } else {
    target = Target(pose, dt);
    if (kind_ == GamePoses::Eject || kind_ == GamePoses::TeleportIn || kind_ == GamePoses::TeleportOut ||
        kind_ == GamePoses::Victory) {
      // The whole figure rides the clip: thrown out, sunk into a vent, jumping for joy.
      glm::vec3 rotation = pose.body.rotation;
      float spread = 1.0f;
      if (kind_ == GamePoses::TeleportIn || kind_ == GamePoses::TeleportOut) {
        const float sunk = 1.0f - pose.visibility;
        rotation.y += 540.0f * sunk;
        spread = 1.0f - 0.45f * sunk;
      }
      whole = glm::translate(I, pose.body.position) * glm::mat4_cast(QuatFromEulerDegrees(rotation)) *
              glm::scale(I, glm::vec3(spread, 1.0f, spread));
    }
    const float k = dt > 0.0f ? 1.0f - std::exp(-dt / (kind_ == GamePoses::Attack ? 0.03f : 0.07f)) : 0.0f;
    EaseTo(eased_.hips, target.hips, k);
    EaseTo(eased_.chest, target.chest, k);
    EaseTo(eased_.head, target.head, k);
    EaseTo(eased_.armL, target.armL, k);
    EaseTo(eased_.armR, target.armR, k);
    eased_.handLevel += (target.handLevel - eased_.handLevel) * k;
    eased_.footL = target.footL;
    eased_.footR = target.footR;
    Feet(eased_);
  }
  Compose(eased_, whole, upper, lower);
}

}  // namespace lurk
