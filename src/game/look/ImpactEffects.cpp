/*
 * Turns a crew member's death into hit-stop, camera shake and particle bursts, and the end of a
 * stage's play into a flash and slow motion. OnEnemyDie finds the weapon and Blow starts the
 * timers. Update then counts the freeze, slow motion and flash down, and LateUpdate the shake, all
 * in real time so that they run out even while timeScale is 0. applied_ records that timeScale was
 * changed here, and it is set back to 1 only when that flag is up.
 */
#include "game/look/ImpactEffects.h"

#include <algorithm>
#include <cmath>

#include "engine/app/World.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameStateManager.h"
#include "game/gameplay/EnemyController.h"
#include "game/look/FigureParts.h"

namespace lurk {

ImpactEffects::Weight ImpactEffects::WeightOf(AttackType type) {
  switch (type) {
    case AttackType::Normal: return {0.06f, 0.08f, 0.18f};
    case AttackType::Knife: return {0.07f, 0.1f, 0.2f};
    case AttackType::Katana: return {0.085f, 0.16f, 0.25f};
    case AttackType::Pistol: return {0.08f, 0.14f, 0.22f};
    case AttackType::Bazooka: return {0.1f, 0.42f, 0.5f};
  }
  // Reached only by a value outside the cases above, which then weighs the same as a knife.
  return {0.07f, 0.1f, 0.2f};
}

Image* ImpactEffects::BuildFlash(GameObject* canvas) {
  if (canvas == nullptr) return nullptr;
  GameObject* go = canvas->scene().CreateGameObject("ImpactFlash", &canvas->transform());
  go->AddComponent<RectTransform>()->Stretch();
  auto* image = go->AddComponent<Image>();
  image->color = {1.0f, 0.97f, 0.9f, 0.0f};
  image->raycastTarget = false;
  // First among its siblings, so the canvas's other children are drawn over it.
  go->transform().SetAsFirstSibling();
  go->SetActive(false);
  return image;
}

ParticleEmitter* ImpactEffects::Emitter(const char* name, int max) {
  GameObject* go = scene().CreateGameObject(name, transform());
  auto* e = go->AddComponent<ParticleEmitter>();
  e->maxParticles = max;
  // No steady stream: particles come only from the explicit Emit calls.
  e->rate = 0.0f;
  return e;
}

void ImpactEffects::Awake() {
  blood_ = Emitter("Blood", 96);
  blood_->lifetime = 0.55f;
  blood_->speed = 4.0f;
  blood_->spread = 0.9f;
  blood_->startSize = 0.1f;
  blood_->endSize = 0.05f;
  blood_->gravity = {0.0f, -14.0f, 0.0f};
  blood_->startColor = {0.78f, 0.05f, 0.1f, 1.0f};
  blood_->endColor = {0.45f, 0.02f, 0.05f, 0.0f};
  sparks_ = Emitter("Sparks", 96);
  sparks_->lifetime = 0.3f;
  sparks_->speed = 6.0f;
  sparks_->spread = 1.0f;
  sparks_->startSize = 0.08f;
  sparks_->endSize = 0.01f;
  sparks_->gravity = {0.0f, -4.0f, 0.0f};
  sparks_->startColor = {1.0f, 0.97f, 0.8f, 1.0f};
  sparks_->endColor = {1.0f, 0.7f, 0.2f, 0.0f};
  fire_ = Emitter("Blast", 96);
  fire_->lifetime = 0.45f;
  fire_->speed = 5.0f;
  fire_->spread = 1.0f;
  fire_->startSize = 0.5f;
  fire_->endSize = 0.15f;
  fire_->gravity = {0.0f, 1.5f, 0.0f};
  fire_->startColor = {1.0f, 0.85f, 0.3f, 1.0f};
  fire_->endColor = {0.9f, 0.25f, 0.05f, 0.0f};
  smoke_ = Emitter("Smoke", 64);
  smoke_->lifetime = 1.6f;
  smoke_->speed = 1.2f;
  smoke_->spread = 0.7f;
  smoke_->startSize = 0.35f;
  smoke_->endSize = 0.9f;
  smoke_->gravity = {0.0f, 0.9f, 0.0f};
  smoke_->startColor = {0.22f, 0.21f, 0.2f, 0.75f};
  smoke_->endColor = {0.35f, 0.34f, 0.33f, 0.0f};
  RegisterListener(this, EventID::OnEnemyDie, EventCallback(this, &ImpactEffects::OnEnemyDie));
  GameStateManager::OnStateChanged.Add(
      GameStateManager::StateChangedList::Callback(this, &ImpactEffects::OnStateChanged));
}

void ImpactEffects::OnDestroy() {
  // The same object and method as in Awake, so that the bus does not keep a callback into a
  // destroyed component.
  RemoveListener(this, EventID::OnEnemyDie, EventCallback(this, &ImpactEffects::OnEnemyDie));
  GameStateManager::OnStateChanged.RemoveAllOf(this);
  EndTimeEffects();
}

void ImpactEffects::OnEnemyDie(const Payload& data) {
  const auto* ref = data.Get<Ref<GameObject>>();
  GameObject* body = ref != nullptr ? ref->Get() : nullptr;
  if (body == nullptr) return;
  auto* enemy = body->GetComponent<EnemyController>();
  // A body without an EnemyController still gets the effects, at the weight of a normal blow.
  Blow(enemy != nullptr ? enemy->lastBlow : AttackType::Normal, body->transform().position());
}

// Needs Awake to have run, since the emitters are used without a check. The position is taken as
// the victim's feet, and the bursts are raised from there.
void ImpactEffects::Blow(AttackType type, glm::vec3 at) {
  const glm::vec3 chest = at + glm::vec3(0.0f, 0.55f, 0.0f);
  auto burst = [](ParticleEmitter* e, glm::vec3 where, int n) {
    e->transform()->SetPosition(where);
    e->Emit(n);
  };
  switch (type) {
    case AttackType::Bazooka:
      burst(fire_, chest, 36);
      burst(sparks_, chest, 24);
      // The smoke rises from the scorch once the fireball has burst.
      smokeDelay_ = 0.12f;
      smokeAt_ = at + glm::vec3(0.0f, 0.3f, 0.0f);
      break;
    case AttackType::Pistol:
      burst(sparks_, chest, 10);
      burst(blood_, chest, 16);
      break;
    case AttackType::Katana:
      burst(sparks_, chest, 14);
      burst(blood_, at + glm::vec3(0.0f, FigureShape::kWaist, 0.0f), 30);
      break;
    default:
      burst(sparks_, chest, 6);
      burst(blood_, at + glm::vec3(0.0f, FigureShape::kWaist, 0.0f), 20);
      break;
  }
  const Weight w = WeightOf(type);
  if (GameStateManager::CurrentState() == GameState::Play ||
      GameStateManager::CurrentState() == GameState::None) {
    // The longer freeze wins instead of adding up, so several kills in one frame stop the game no
    // longer than the heaviest of them.
    freezeLeft_ = std::max(freezeLeft_, w.freeze);
  }
  // A new shake takes over only if it is at least as strong as what is left of the running one,
  // reckoned linearly. A bazooka's 0.42 with half its time left counts as 0.21, so a katana's 0.16
  // is ignored; with a quarter left it counts as 0.105 and the katana replaces it.
  if (w.shake >= shakeSize_ * (shakeTime_ > 0 ? shakeLeft_ / shakeTime_ : 0.0f)) {
    shakeSize_ = w.shake;
    shakeTime_ = w.shakeTime;
    shakeLeft_ = w.shakeTime;
  }
}

void ImpactEffects::OnStateChanged(GameState current, GameState last, const Payload& /*data*/) {
  if (current == GameState::WaitComplete && last == GameState::Play) {
    // The last kill of the stage: a flash and a moment of slow motion.
    slowLeft_ = kLastKillTime;
    flashLeft_ = 0.35f;
    return;
  }
  if (current == GameState::Pause) return;  // effects wait; Update gives time back after
  if (current != GameState::Play && current != GameState::WaitComplete) EndTimeEffects();
}

void ImpactEffects::EndTimeEffects() {
  freezeLeft_ = 0.0f;
  slowLeft_ = 0.0f;
  scale_ = 1.0f;
  if (applied_) {
    const GameState s = GameStateManager::CurrentState();
    // During a pause timeScale is left as it is, so ending an effect cannot set the game moving
    // behind the pause.
    if (s != GameState::Pause) world().time().timeScale = 1.0f;
    applied_ = false;
  }
}

void ImpactEffects::Update() {
  const float real = world().time().unscaledDeltaTime;
  freezeLeft_ = std::max(0.0f, freezeLeft_ - real);
  slowLeft_ = std::max(0.0f, slowLeft_ - real);
  // The freeze comes before the slow motion, but both run down together: if they start at once, a
  // 0.1 s freeze leaves 0.45 s of the 0.55 s slow motion.
  scale_ = freezeLeft_ > 0.0f ? 0.0f : (slowLeft_ > 0.0f ? kLastKillScale : 1.0f);
  const GameState s = GameStateManager::CurrentState();
  const bool ours = s == GameState::Play || s == GameState::WaitComplete || s == GameState::None;
  // In other states, such as a pause, the timers still run down but timeScale is not touched. If
  // an effect runs out meanwhile, applied_ stays set and the next playing frame restores 1.
  if (ours) {
    if (scale_ < 1.0f) {
      world().time().timeScale = scale_;
      applied_ = true;
    } else if (applied_) {
      world().time().timeScale = 1.0f;
      applied_ = false;
    }
  }
  // Negative means no smoke is waiting. The delay runs on game time, so the hit-stop holds the
  // smoke back as well.
  if (smokeDelay_ >= 0.0f) {
    smokeDelay_ -= world().time().deltaTime;
    if (smokeDelay_ < 0.0f) {
      smoke_->transform()->SetPosition(smokeAt_);
      smoke_->Emit(18);
    }
  }
  if (flash != nullptr) {
    flashLeft_ = std::max(0.0f, flashLeft_ - real);
    const bool on = flashLeft_ > 0.0f;
    if (flash->gameObject()->activeSelf() != on) flash->gameObject()->SetActive(on);
    // Fades in a straight line from 0.8; 0.35 is the starting time set in OnStateChanged, and the
    // two must match.
    if (on) flash->color.a = 0.8f * flashLeft_ / 0.35f;
  }
}

void ImpactEffects::LateUpdate() {
  // The shake rides on the camera's own place (the rig sets where the camera is looking from; the
  // offset is added on top and taken back the next frame).
  Camera* camera = Camera::Main(world());
  if (camera == nullptr) return;
  Transform* t = camera->transform();
  const float real = world().time().unscaledDeltaTime;
  glm::vec3 offset(0.0f);
  if (shakeLeft_ > 0.0f) {
    shakeLeft_ = std::max(0.0f, shakeLeft_ - real);
    const float fade = shakeTime_ > 0.0f ? shakeLeft_ / shakeTime_ : 0.0f;
    // Squaring makes the shake die away fast: with half the time left, 0.42 m is down to 0.105 m.
    const float a = shakeSize_ * fade * fade;
    const float phase = (shakeTime_ - shakeLeft_) * 60.0f;
    // Each axis swings at its own rate, so the camera wanders instead of sliding back and forth
    // along one line.
    offset = glm::vec3(std::sin(phase * 1.9f), 0.6f * std::sin(phase * 2.7f + 1.0f),
                       std::sin(phase * 2.3f + 2.0f)) *
             a;
    if (shakeLeft_ <= 0.0f) shakeSize_ = 0.0f;
  }
  // Only the change since the last frame is added, so offsets do not pile up. When the shake runs
  // out the offset is zero, and this step takes the last one back.
  t->localPosition += offset - shakeOffset_;
  shakeOffset_ = offset;
}

}  // namespace lurk
