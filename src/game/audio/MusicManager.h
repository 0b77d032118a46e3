// The one music channel of the game. Starts tracks silently and fades them in once playback has
// really begun (the latency wait), pauses and resumes with a fade, stops with an optional
// slow-down, and follows the player's music switch. Every volume and pitch change is a tween
// tagged "AudioSourceReal"; Play cancels them all. One instance lives in the main scene; the
// static operations act on the current world's.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "game/core/CallbackList.h"
#include "game/core/WorldState.h"
#include "game/data/FileStatus.h"
#include "game/util/OnOffToggle.h"

#include <functional>
#include <memory>
#include <string>

namespace lurk {

class MusicManager : public Component {
 public:
  using Clip = std::shared_ptr<lurk::AudioClip>;
  using BoolCallback = std::function<void(bool)>;
  using Callback = std::function<void()>;

  // Scene fields.
  Ref<AudioSource> audioSourceReal;  // the source on the same object when none is assigned
  Clip defaultClip;                  // played when a track id is empty
  Ref<OnOffToggle> musicToggle;      // the player's music setting (optional)
  float maxVolume = 0.75f;

  // What this class keeps for the current world (see WorldState.h).
  struct State {
    float latency = 0.0f;  // extra playback time to wait for before fading in
    CallbackList<void(const std::string&)> OnClipChanged{};
    MusicManager* instance = nullptr;
    Clip audioClip{};  // the channel's clip
  };
  static constexpr WorldField<State, &State::latency> latency{};
  static constexpr WorldField<State, &State::OnClipChanged> OnClipChanged{};
  static constexpr WorldField<State, &State::instance> instance{};
  static const TweenId kTweenId;  // "AudioSourceReal"

  static AudioSource* AudioSourceReal();
  static float MaxVolume();
  static bool IsPlaying();
  static bool IsOn();
  // The clip assigned to the channel; its name is the track id.
  static const Clip& AudioClip();
  // The same clip (or one of the same name) changes nothing; otherwise raises OnClipChanged.
  static void SetAudioClip(const Clip& clip);

  // Loads the track "tracks/" + fileId and makes it current (fileUrl and downloadToPlay are unused).
  static Routine Load(std::function<void(Clip, FileStatus)> actionOnDone, std::string fileId,
                      std::string fileUrl, bool autoPlay, bool downloadToPlay);
  static Routine DoPlay(std::string fileName, bool autoPlay, BoolCallback onDone);
  static void Init(BoolCallback actionOnDone, Clip clip, bool autoPlay, float fadeTime);
  static void Play(BoolCallback actionOnDone, float time, bool loop, float fadeTime,
                   float audioSourceRealDelay);
  static void WaitAudioPlay(BoolCallback actionOnDone, float time, float fadeTime);
  static void Pause();
  static void UnPause(float fadeTime);
  static void Stop(Callback actionOnDone, bool pitch, float fadeTime);
  static void FadeIn(Callback actionOnDone, float volume, float fadeTime);
  static void FadeOut(Callback actionOnDone, float fadeTime);
  static void SetPitch(float pitch, float timeAnim, Callback actionOnDone,
                       std::function<void(float)> onUpdate);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static bool SwitchIsOn();  // a switch exists and is on
  Routine DoWaitAudioPlay(BoolCallback actionOnDone, float time, float fadeTime);
  void StartPlayback(BoolCallback actionOnDone, float time, bool loop, float fadeTime);
  TweenHandle FadeVolume(float to, float duration);
  void OnMusicToggle(bool isOn);

  static constexpr WorldField<State, &State::audioClip> audioClip_{};
  RoutineHandle waitRoutine_;
};

}  // namespace lurk
