// The sounds of play, heard where they happen: the impostor's footsteps (faster as it runs), a
// blow per weapon and the body's fall, the clean-up, vents in and out, the lights going off and
// on, a crew member's task done, the alarm when a body is found, the last kill and its coins. While
// a crew member walks to a body the music tightens (a little faster and higher) with a heartbeat
// under it. Everything goes through the sound manager and the music channel; gameplay sounds vary a
// little in pitch and volume so repeats do not sound mechanical.
//
// The moments a player acts on (kills, clean-ups, vents, lights, discoveries) are logged as
// "[Sound] <event> <seconds> <sound> <pitch>", the seconds on the sound device's clock, so a
// recording of a session can be searched for each sound where and as it was played.
#pragma once

#include "engine/object/Component.h"
#include "game/core/AttackType.h"
#include "game/core/Payload.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>

namespace lurk {

class EnemiesManager;
class LightManager;
class PlayerController;

class GameSounds : public Component {
 public:
  PlayerController* player = nullptr;
  EnemiesManager* enemies = nullptr;
  LightManager* lights = nullptr;

  static const char* BlowFor(AttackType type);
  // Seconds between two footsteps at a walking speed (metres per second); 0 when standing.
  static float StepInterval(float speed);

  static constexpr float kFallDelay = 0.22f;   // the body reaches the floor after the blow
  static constexpr float kCoinDelay = 0.5f;    // the kill's coins, after the fall
  static constexpr float kCleanDelay = 1.0f;   // a cleaned body starts to sink a second after the tap
  static constexpr float kTensePitch = 1.06f;  // the music while a body is being walked to
  static constexpr float kHeartbeatPeriod = 0.8f;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnAttackTarget(const Payload& data);
  void OnEnemyDie(const Payload& data);
  void OnStateEnter(const Payload& data);
  void OnStateExit(const Payload& data);
  void OnClean(const Payload& data);
  void OnScanDie(const Payload& data);
  void OnMusicChanged(const std::string& track);

  // A sound in the room at `where`, with the small variations; `event` non-empty logs it.
  void PlayAt(const char* id, const glm::vec3& where, const char* event = "");
  // A sound at the listener (stings and the lights, heard wherever the camera is).
  void PlayHere(const char* id, const char* event = "", float volume = 1.0f);
  void LogEvent(const char* event, const char* id, float pitch);
  float Vary(float spread);
  void UpdateFootsteps(float dt);
  void UpdateTension(float dt);
  bool AnyoneWalkingToABody() const;

  std::uint32_t variation_ = 0x2545F491u;
  float stepClock_ = 0.0f;
  int nextStep_ = 0;
  bool lightsWereOff_ = false;
  bool tense_ = false;
  bool musicPlaying_ = false;
  float heartbeatClock_ = 0.0f;
  int lastState_ = -1;
};

}  // namespace lurk
