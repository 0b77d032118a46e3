/*
 * Chooses and times the game's sound effects. Start subscribes to gameplay events, whose handlers
 * turn a payload into a sound id and a place, some after a delay; Update polls what it has to
 * watch frame by frame: game state, lights, music, footsteps and tension. Both paths end in
 * PlayAt, which places a sound in the world with slight random variation, or PlayHere, which plays
 * it without position or variation. Log lines carry the audio clock, so they can be set against
 * what is heard.
 */
#include "game/audio/GameSounds.h"

#include "engine/app/World.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/audio/MusicManager.h"
#include "game/audio/SoundManager.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameStateManager.h"
#include "game/core/MessageAttack.h"
#include "game/gameplay/EnemiesManager.h"
#include "game/gameplay/EnemyController.h"
#include "game/gameplay/LightManager.h"
#include "game/gameplay/PlayerController.h"
#include "game/gameplay/TeleportingInFiniteState.h"
#include "game/gameplay/TeleportingOutFiniteState.h"
#include "game/gameplay/WorkingFiniteState.h"

#include <algorithm>
#include <cmath>

namespace lurk {

namespace {

constexpr float kStride = 1.1f;         // metres the impostor covers per step
constexpr float kMinWalkSpeed = 0.4f;   // slower than this is standing
constexpr float kPitchSpread = 0.05f;   // ± speed of gameplay sounds
constexpr float kVolumeSpread = 0.15f;  // up to this much quieter
constexpr const char* kSteps[] = {"sfx_step_01", "sfx_step_02", "sfx_step_03", "sfx_step_04"};
constexpr std::string_view kResultSounds[] = {"sfx_crowd_", "sfx_score_"};
constexpr float kResultFade = 0.25f;

glm::vec3 PositionOf(const Component* c) {
  // A null component gives the world origin, so callers can pass an absent player or character
  // without a check.
  return c != nullptr ? c->transform()->position() : glm::vec3(0.0f);
}

}  // namespace

const char* GameSounds::BlowFor(AttackType type) {
  switch (type) {
    case AttackType::Knife: return "sfx_blow_stab";
    case AttackType::Pistol: return "sfx_blow_shot";
    case AttackType::Bazooka: return "sfx_blow_blast";
    case AttackType::Normal:
    // These two leave the switch for the shared swish below, which also serves any value without a
    // case.
    case AttackType::Katana: break;
  }
  return "sfx_blow_swish";
}

float GameSounds::StepInterval(float speed) {
  // Written as a negated comparison so that a NaN speed also counts as standing. Zero is not a
  // pace but the sign for "no steps" that UpdateFootsteps looks for.
  if (!(speed >= kMinWalkSpeed)) return 0.0f;
  // At 2.2 m/s a step falls every 0.5 s. At 0.4 m/s the quotient is 2.75 s and is cut to 0.7; from
  // 5.5 m/s upwards it stays at 0.2.
  return std::clamp(kStride / speed, 0.2f, 0.7f);
}

void GameSounds::Start() {
  RegisterListener(this, EventID::OnAttackTarget, EventCallback(this, &GameSounds::OnAttackTarget));
  RegisterListener(this, EventID::OnEnemyDie, EventCallback(this, &GameSounds::OnEnemyDie));
  RegisterListener(this, EventID::OnFSMStateEnter, EventCallback(this, &GameSounds::OnStateEnter));
  RegisterListener(this, EventID::OnFSMStateExit, EventCallback(this, &GameSounds::OnStateExit));
  RegisterListener(this, EventID::OnUICleanClick, EventCallback(this, &GameSounds::OnClean),
                   DispatcherType::Early);
  RegisterListener(this, EventID::OnEnemyScanDie, EventCallback(this, &GameSounds::OnScanDie));
  // Takes the present light state as the starting point, so the first Update does not report a
  // switch that never happened.
  lightsWereOff_ = lights != nullptr && lights->lightsOff();
  MusicManager::OnClipChanged.Add(Delegate<void(const std::string&)>(this, &GameSounds::OnMusicChanged));
}

void GameSounds::OnDestroy() {
  // TryInstance can answer null, for example when the dispatcher is already gone at shutdown, and
  // there is then nothing to unsubscribe from.
  if (EventDispatcher* bus = EventDispatcher::TryInstance()) bus->RemoveAllListenersOf(this);
  MusicManager::OnClipChanged.RemoveAllOf(this);
}

void GameSounds::OnMusicChanged(const std::string& track) {
  Log::Infof("[Sound] music {:.3f} {}", SoundManager::AudioClock(), track);
}

float GameSounds::Vary(float spread) {
  // A xorshift generator whose state is variation_. The state must never be zero, because shifts
  // and xors of zero give zero again and the variation would stop.
  variation_ ^= variation_ << 13;
  variation_ ^= variation_ >> 17;
  variation_ ^= variation_ << 5;
  const float u = static_cast<float>(variation_ >> 8) / 16777216.0f;  // 0..1
  // Spreads u evenly around zero: u = 0.75 with a spread of 0.05 gives +0.025.
  return (u * 2.0f - 1.0f) * spread;
}

void GameSounds::LogEvent(const char* event, const char* id, float pitch) {
  // An empty event name means the sound is played without a log line.
  if (event[0] != '\0')
    Log::Infof("[Sound] {} {:.3f} {} {:.5f}", event, SoundManager::AudioClock(), id, pitch);
}

void GameSounds::PlayAt(const char* id, const glm::vec3& where, const char* event) {
  SoundManager::PlayOptions options;
  options.setPos = true;
  options.pos = where;
  options.pitch = 1.0f + Vary(kPitchSpread);
  // Centred on 0.925 with a swing of 0.075, so the volume runs from 0.85 to 1.0 and never exceeds
  // full level. The pitch above runs from 0.95 to 1.05.
  options.volume = 1.0f - 0.5f * kVolumeSpread + Vary(0.5f * kVolumeSpread);
  LogEvent(event, id, options.pitch);
  SoundManager::Play(id, options);
}

void GameSounds::PlayHere(const char* id, const char* event, float volume) {
  LogEvent(event, id, 1.0f);
  SoundManager::PlayOptions options;
  options.volume = volume;
  SoundManager::Play(id, options);
}

// ---- Events ----

void GameSounds::OnAttackTarget(const Payload& data) {
  const auto* msg = data.Get<MessageAttack>();
  if (msg == nullptr) return;
  const GameObject* victim = msg->victim.Get();
  // If the victim no longer exists, the blow is heard at the player's position instead.
  const glm::vec3 at = victim != nullptr ? victim->transform().position() : PositionOf(player);
  PlayAt(BlowFor(msg->attackType), at, "kill");
}

void GameSounds::OnEnemyDie(const Payload& data) {
  const auto* ref = data.Get<Ref<GameObject>>();
  const GameObject* body = ref != nullptr ? ref->Get() : nullptr;
  const glm::vec3 at = body != nullptr ? body->transform().position() : PositionOf(player);
  // The delayed calls can outlive this component, so they hold a Ref and test it before use. The
  // position is captured by value now, so the fall is heard where the body was even if it has
  // since moved or gone.
  const Ref<GameSounds> self(this);
  world().tweens().DelayedCall(kFallDelay, [self, at] {
    if (self) self->PlayAt("sfx_body_fall", at);
  });
  // Judged at the moment of this death, not when the coin sounds, so later changes to the list do
  // not matter. An empty list is not a cleared stage, while null entries count as down.
  bool everyoneDown = enemies != nullptr && !enemies->enemies.empty();
  if (enemies != nullptr) {
    for (const EnemyController* e : enemies->enemies)
      everyoneDown = everyoneDown && (e == nullptr || e->isDead);
  }
  world().tweens().DelayedCall(kCoinDelay, [self, everyoneDown] {
    if (!self) return;
    self->PlayHere("sfx_coin");
    if (everyoneDown) self->PlayHere("sfx_last_kill");
  });
}

void GameSounds::OnStateEnter(const Payload& data) {
  // The payload holds a FiniteState pointer, so the lookup returns a pointer to that pointer and
  // both levels need a null check.
  FiniteState* const* state = data.Get<FiniteState*>();
  if (state == nullptr || *state == nullptr) return;
  const FiniteState* s = *state;
  if (dynamic_cast<const TeleportingInFiniteState*>(s) != nullptr) {
    PlayAt("sfx_vent_in", PositionOf(s->character), "vent");
  } else if (dynamic_cast<const TeleportingOutFiniteState*>(s) != nullptr) {
    PlayAt("sfx_vent_out", PositionOf(s->character), "vent");
  }
}

void GameSounds::OnStateExit(const Payload& data) {
  FiniteState* const* state = data.Get<FiniteState*>();
  if (state == nullptr || *state == nullptr) return;
  const auto* work = dynamic_cast<const WorkingFiniteState*>(*state);
  // Leaving the working state with isTimeOut unset, as when the work is broken off, makes no
  // sound.
  if (work != nullptr && work->isTimeOut) PlayAt("sfx_task_done", PositionOf(work->character));
}

void GameSounds::OnClean(const Payload& /*data*/) {
  if (GameStateManager::CurrentState() != GameState::Play || enemies == nullptr) return;
  // Heard early, before the bodies are marked hidden: each one left in the open is swallowed where
  // it lies, as it goes under.
  const Ref<GameSounds> self(this);
  for (const EnemyController* e : enemies->enemies) {
    if (e == nullptr || !e->isDead || e->isHiddenDead) continue;
    const glm::vec3 at = PositionOf(e);
    // Each body gets its own call with the same delay, so several bodies cleaned at once sound
    // together, each from its own place.
    world().tweens().DelayedCall(kCleanDelay, [self, at] {
      if (self) self->PlayAt("sfx_clean", at, "clean");
    });
  }
}

void GameSounds::OnScanDie(const Payload& /*data*/) {
  if (GameStateManager::CurrentState() != GameState::Play) return;
  // Its bright strike cuts through a blow still sounding (a kill seen as it happens).
  PlayHere("sfx_alarm", "discovery");
}

// ---- Every frame ----

void GameSounds::Update() {
  const float dt = world().time().deltaTime;
  const GameState state = GameStateManager::CurrentState();
  if (static_cast<int>(state) != lastState_) {
    lastState_ = static_cast<int>(state);
    Log::Infof("[Sound] state {:.3f} {}", SoundManager::AudioClock(), GameStateName(state));
    // The result screen's crowd and score do not follow the player back to the main screen.
    if (state == GameState::Idle) SoundManager::FadeOutPlaying(kResultSounds, kResultFade);
  }
  if (lights != nullptr && lights->lightsOff() != lightsWereOff_) {
    // Remembered in every game state, not just in play; otherwise a switch made outside play would
    // be heard late, on the first frame back in play.
    lightsWereOff_ = lights->lightsOff();
    // Only what happens in play is heard: the lights coming back as the stage is put away are not.
    if (state == GameState::Play) PlayHere(lightsWereOff_ ? "sfx_lights_off" : "sfx_lights_on", "lights");
  }
  // When a track is really heard (its decode and start can take a moment after the change).
  const bool musicPlaying = MusicManager::IsPlaying();
  if (musicPlaying != musicPlaying_) {
    musicPlaying_ = musicPlaying;
    const auto& clip = MusicManager::AudioClip();
    Log::Infof("[Sound] music-{} {:.3f} {}", musicPlaying ? "on" : "off", SoundManager::AudioClock(),
               clip ? clip->name : std::string());
  }
  UpdateFootsteps(dt);
  UpdateTension(dt);
}

void GameSounds::UpdateFootsteps(float dt) {
  float speed = 0.0f;
  // Steps need the player's current state to be standingState itself, so movement in any other
  // player state is silent.
  if (player != nullptr && player->rigid != nullptr && player->standingState &&
      player->CurrentState() == player->standingState.get() &&
      GameStateManager::CurrentState() == GameState::Play) {
    const glm::vec3 v = player->rigid->velocity();
    // Vertical speed is left out, so rising or falling does not count as walking.
    speed = std::sqrt(v.x * v.x + v.z * v.z);
  }
  const float interval = StepInterval(speed);
  if (interval <= 0.0f) {
    stepClock_ = 0.0f;  // the first step of a walk sounds at once
    return;
  }
  stepClock_ -= dt;
  if (stepClock_ > 0.0f) return;
  // The clock is set to the interval of the current speed, not added to, so after a long frame one
  // step sounds and no missed steps are caught up.
  stepClock_ = interval;
  // Moves on by one or two places among four samples, so the same one never plays twice in a row:
  // after index 3 comes 0 or 1. The lowest bit of variation_ decides, and PlayAt advances that
  // state for the next step.
  nextStep_ = (nextStep_ + 1 + static_cast<int>(variation_ % 2)) % 4;
  PlayAt(kSteps[nextStep_], PositionOf(player));
}

bool GameSounds::AnyoneWalkingToABody() const {
  if (enemies == nullptr) return false;
  return std::any_of(enemies->enemies.begin(), enemies->enemies.end(), [](const EnemyController* e) {
    // Dead or disabled enemies are passed over even if isFindingDead is still set, so they cannot
    // hold the tension on.
    return e != nullptr && e->isFindingDead && !e->isDead && e->isActiveAndEnabled();
  });
}

void GameSounds::UpdateTension(float dt) {
  const GameState state = GameStateManager::CurrentState();
  // A pause keeps the tension; the heartbeat waits for play.
  const bool tense = (state == GameState::Play || state == GameState::Pause) && AnyoneWalkingToABody();
  // Only a change of tension gets in here, so the pitch is set and the line logged once per
  // change, not every frame.
  if (tense != tense_) {
    tense_ = tense;
    // Zero makes the first heartbeat sound in this same frame if the game is in play.
    heartbeatClock_ = 0.0f;
    Log::Infof("[Sound] tension {:.3f} {}", SoundManager::AudioClock(), tense ? "on" : "off");
    // At once rather than as a tween: a pitch tween would cancel the music's own fades.
    MusicManager::SetPitch(tense ? kTensePitch : 1.0f, 0.0f, nullptr, nullptr);
  }
  // During a pause the clock stands still, so the next beat comes after whatever time was left
  // when play stopped.
  if (!tense_ || state != GameState::Play) return;
  heartbeatClock_ -= dt;
  if (heartbeatClock_ > 0.0f) return;
  heartbeatClock_ = kHeartbeatPeriod;
  PlayHere("sfx_heartbeat");
}

}  // namespace lurk
