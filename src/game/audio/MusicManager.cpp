/*
 * Ids become clips in Load and DoPlay, which hand them to Init; Init fades out and unloads the
 * current track before assigning the new one. Play then starts the source at volume zero, and a
 * routine watches its playback position before raising the volume. The static operations reach the
 * source through the instance set in Awake, and without one most of them return without calling
 * back. Volume and pitch tweens carry both a shared id and the source as target, which is how a
 * later call finds and cancels them.
 */
#include "game/audio/MusicManager.h"

#include "engine/app/World.h"
#include "engine/audio/AudioSystem.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Resources.h"
#include "game/core/GameStateManager.h"
#include "game/data/FileExtend.h"

namespace lurk {

const TweenId MusicManager::kTweenId{"AudioSourceReal"};

namespace {
// Seconds allowed for each of the two waits in DoWaitAudioPlay. The start time is taken again
// between them, so a failure can take up to about ten seconds to be reported.
constexpr float kWaitTimeout = 5.0f;
void Report(const MusicManager::BoolCallback& cb, bool ok) {
  if (cb) cb(ok);
}
void Call(const MusicManager::Callback& cb) {
  if (cb) cb();
}
}  // namespace

void MusicManager::Awake() {
  instance = this;
  if (!audioSourceReal) audioSourceReal = GetComponent<AudioSource>();
}

void MusicManager::Start() {
  if (musicToggle) musicToggle->onValueChanged.Add(Delegate<void(bool)>(this, &MusicManager::OnMusicToggle));
}

void MusicManager::OnDestroy() {
  // A newer manager may already have taken over as the instance; then its channel state must be
  // left alone.
  if (instance != this) return;
  instance = nullptr;
  audioClip_.reset();  // the channel's clip goes with the channel
}

// Switching off only lowers the volume to zero and the track keeps running, so switching on again
// is heard from wherever it has got to.
void MusicManager::OnMusicToggle(bool isOn) {
  if (isOn)
    FadeIn(nullptr, MaxVolume(), 0.125f);
  else
    FadeOut(nullptr, 0.5f);
}

AudioSource* MusicManager::AudioSourceReal() {
  return instance != nullptr ? instance->audioSourceReal.Get() : nullptr;
}
float MusicManager::MaxVolume() { return instance != nullptr ? instance->maxVolume : 1.0f; }
bool MusicManager::IsPlaying() {
  AudioSource* s = AudioSourceReal();
  return s != nullptr && s->isPlaying();
}
bool MusicManager::IsOn() {
  // A missing switch counts as on here but as off in SwitchIsOn. UnPause asks this one; FadeIn and
  // the fade after a start ask the other.
  if (instance == nullptr || !instance->musicToggle) return true;
  return instance->musicToggle->isOn();
}
bool MusicManager::SwitchIsOn() {
  return instance != nullptr && instance->musicToggle && instance->musicToggle->isOn();
}

const MusicManager::Clip& MusicManager::AudioClip() { return audioClip_; }

void MusicManager::SetAudioClip(const Clip& clip) {
  // A null clip passes this test, so clearing the channel raises OnClipChanged with an empty name.
  if (audioClip_ && (audioClip_ == clip || (clip && audioClip_->name == clip->name))) return;
  audioClip_ = clip;
  OnClipChanged.Invoke(clip ? clip->name : std::string());
}

Routine MusicManager::Load(std::function<void(Clip, FileStatus)> actionOnDone, std::string fileId,
                           std::string /*fileUrl*/, bool autoPlay, bool /*downloadToPlay*/) {
  // An empty id plays defaultClip whatever the game state, and actionOnDone is not called on this
  // path.
  if (fileId.empty()) {
    Init(nullptr, instance != nullptr ? instance->defaultClip : nullptr, true, 0.0f);
    co_return;
  }
  // The requested track is already on the channel: with autoPlay it restarts from the beginning,
  // and the caller is answered at once instead of after playback has begun.
  if (audioClip_ && audioClip_->name == fileId) {
    if (autoPlay) Play(nullptr, 0.0f, true, 0.5f, 0.0f);
    if (actionOnDone) actionOnDone(audioClip_, FileStatus::Success);
    co_return;
  }
  // The file is read at once and decoded beside the frames: the channel starts it when it is ready,
  // and a device that mixes nothing never decodes it.
  const std::string id = "tracks/" + fileId;
  // Checked before opening so that a track that does not exist (NotFound) can be told from one
  // that exists but cannot be opened (Fail).
  if (!Resources::Resolve(id, ResourceKind::AudioClip)) {
    if (actionOnDone) actionOnDone(nullptr, FileStatus::NotFound);
    co_return;
  }
  AudioSystem* audio = instance != nullptr ? AudioSystem::Of(instance->world()) : nullptr;
  Clip clip = lurk::AudioClip::OpenResource(
      id, audio == nullptr || audio->device().NeedsSamples() ? ClipSamples::Wanted : ClipSamples::LengthOnly);
  if (!clip) {
    if (actionOnDone) actionOnDone(nullptr, FileStatus::Fail);
    co_return;
  }
  // The name is the bare id, without "tracks/", because the check above and Init compare names to
  // decide whether a track is already current.
  clip->name = fileId;
  if (audio != nullptr) audio->Prefetch(*clip);
  // Outside Idle the track is assigned but not started; UnPause can start it later, since it plays
  // a source that has a clip and is neither paused nor playing.
  const bool play = autoPlay && GameStateManager::CurrentState() == GameState::Idle;
  Init(
      [actionOnDone, clip](bool ok) {
        if (actionOnDone) actionOnDone(ok ? clip : nullptr, FileStatus::Success);
      },
      clip, play, 0.0f);
}

Routine MusicManager::DoPlay(std::string fileName, bool autoPlay, BoolCallback onDone) {
  std::shared_ptr<AudioClipData> data;
  // The lambda may write to the local by reference because this coroutine's frame stays alive
  // until the awaited load ends.
  co_await FileExtend::DOLoadRes<AudioClipData>(
      [&](std::shared_ptr<AudioClipData> loaded, FileStatus) { data = std::move(loaded); }, fileName);
  const std::size_t slash = fileName.rfind('/');
  Clip clip =
      lurk::AudioClip::FromData(data, slash == std::string::npos ? fileName : fileName.substr(slash + 1));
  if (clip) Init(std::move(onDone), std::move(clip), autoPlay, 0.0f);
}

// An empty channel takes the clip directly, a different or null clip first goes through Stop, and
// a clip of the same name is started only if asked for and silent. When nothing has to be started,
// the callback gets true at once; otherwise it gets the result of the playback wait.
void MusicManager::Init(BoolCallback actionOnDone, Clip clip, bool autoPlay, float /*fadeTime*/) {
  AudioSource* source = AudioSourceReal();
  if (source == nullptr) return;
  auto assign = [](BoolCallback done, Clip c, bool play) {
    SetAudioClip(c);
    if (AudioSource* s = AudioSourceReal()) s->SetClip(audioClip_);
    if (play)
      Play(std::move(done), 0.0f, true, 0.5f, 0.0f);
    else
      Report(done, true);
  };
  if (!audioClip_) {
    assign(std::move(actionOnDone), std::move(clip), autoPlay);
  } else if (!clip || audioClip_->name != clip->name) {
    // Stop calls back immediately when the source is silent or idle, and otherwise after the 0.25
    // second fade, so the swap may happen some frames after Init has returned.
    Stop(
        [assign, actionOnDone, clip, autoPlay] {
          // Only one track is held in memory: the old one's samples go before the new one is assigned.
          if (audioClip_) {
            if (AudioSource* s = AudioSourceReal()) s->SetClip(nullptr);
            audioClip_->UnloadAudioData();
          }
          // With the channel empty, SetAudioClip cannot take its early return, so the new clip is
          // stored and announced.
          audioClip_.reset();
          assign(actionOnDone, clip, autoPlay);
        },
        false, 0.25f);
  } else if (autoPlay && !source->isPlaying()) {
    Play(std::move(actionOnDone), 0.0f, true, 0.5f, 0.0f);
  } else {
    Report(actionOnDone, true);
  }
}

void MusicManager::Play(BoolCallback actionOnDone, float time, bool loop, float fadeTime,
                        float audioSourceRealDelay) {
  if (instance == nullptr) return;
  World& world = instance->world();
  // This also cancels a delayed start that is still pending, so the latest Play wins.
  world.tweens().Kill(kTweenId);
  if (audioSourceRealDelay > 0.0f) {
    world.tweens()
        .DelayedCall(audioSourceRealDelay,
                     [actionOnDone, time, loop, fadeTime] {
                       // The instance is looked up again because the manager may have been
                       // destroyed during the delay.
                       if (instance != nullptr) instance->StartPlayback(actionOnDone, time, loop, fadeTime);
                     })
        .SetUpdate(true)
        .SetId(kTweenId);
    return;
  }
  instance->StartPlayback(std::move(actionOnDone), time, loop, fadeTime);
}

void MusicManager::StartPlayback(BoolCallback actionOnDone, float time, bool loop, float fadeTime) {
  AudioSource* source = audioSourceReal.Get();
  if (source == nullptr) return;
  source->SetTime(time);
  source->SetLoop(loop);
  // Silent before Play, so nothing is heard until the wait is over. The pitch is reset too, as a
  // cancelled pitch tween can leave it at any value.
  source->SetVolume(0.0f);
  source->SetPitch(1.0f);
  source->Play();
  WaitAudioPlay(std::move(actionOnDone), time, fadeTime);
}

void MusicManager::WaitAudioPlay(BoolCallback actionOnDone, float time, float fadeTime) {
  if (instance == nullptr) return;
  // The wait for an earlier start is ended first; otherwise it could report and fade on behalf of
  // the new one.
  instance->StopRoutine(instance->waitRoutine_);
  instance->waitRoutine_ =
      instance->StartRoutine(instance->DoWaitAudioPlay(std::move(actionOnDone), time, fadeTime));
}

Routine MusicManager::DoWaitAudioPlay(BoolCallback actionOnDone, float time, float fadeTime) {
  const Time& clock = world().time();
  float start = clock.time;
  while (!(audioSourceReal && audioSourceReal->isPlaying())) {
    if (clock.time - start > kWaitTimeout) {
      Log::Info("Play Music failed!");
      Report(actionOnDone, false);
      co_return;
    }
    co_await NextFrame{};
  }
  start = clock.time;
  // The position must pass the start point plus the latency: starting at 10 with a latency of 0.2,
  // the fade waits until the source is beyond 10.2. On a timeout the routine leaves before the
  // fade, so the volume stays at zero.
  while (!audioSourceReal || audioSourceReal->time() <= time + latency) {
    if (clock.time - start > kWaitTimeout) {
      Log::Info("Play Music -> wait latency failed!");
      Report(actionOnDone, false);
      co_return;
    }
    co_await NextFrame{};
  }
  Report(actionOnDone, true);
  if (SwitchIsOn()) FadeVolume(MaxVolume(), fadeTime);
}

// Starts from whatever the volume is now. The source is held by Ref because it may be destroyed
// while the tween runs.
TweenHandle MusicManager::FadeVolume(float to, float duration) {
  AudioSource* source = audioSourceReal.Get();
  Ref<AudioSource> ref = source;
  return world()
      .tweens()
      .To([ref] { return ref ? ref->volume() : 0.0f; },
          [ref](float v) {
            if (ref) ref->SetVolume(v);
          },
          to, duration)
      .SetTarget(source)
      .SetId(kTweenId);
}

void MusicManager::Pause() {
  if (AudioSource* s = AudioSourceReal()) s->Pause();
}

void MusicManager::UnPause(float fadeTime) {
  AudioSource* source = AudioSourceReal();
  if (source == nullptr) return;
  // Zeroed before the source resumes, so there is no burst at the old volume ahead of the fade.
  if (fadeTime > 0.0f) source->SetVolume(0.0f);
  // With the music switched off the track resumes silently instead of fading back in.
  if (IsOn()) instance->FadeVolume(MaxVolume(), fadeTime);
  // A track stopped before a stage (rather than paused) starts again, so the stage has music.
  if (source->isPaused())
    source->UnPause();
  else if (!source->isPlaying() && source->clip())
    source->Play();
}

// Each path runs the callback, even with no source or nothing playing; Init relies on this to
// finish its swap.
void MusicManager::Stop(Callback actionOnDone, bool pitch, float fadeTime) {
  AudioSource* source = AudioSourceReal();
  if (source == nullptr) {
    Call(actionOnDone);
    return;
  }
  if (fadeTime <= 0.0f || source->volume() <= 0.0f) {
    source->Stop();
    Call(actionOnDone);
    return;
  }
  if (!source->isPlaying()) {
    Call(actionOnDone);
    return;
  }
  Ref<AudioSource> ref = source;
  instance->FadeVolume(0.0f, fadeTime)
      .OnUpdate([ref, pitch] {
        // The pitch is set to the volume itself, so at volume 0.3 the track runs at 0.3 of its
        // speed.
        if (pitch && ref) ref->SetPitch(ref->volume());
      })
      .OnComplete([ref, actionOnDone] {
        // UnPause can play this source again without going through StartPlayback, so pitch and
        // volume are put back here.
        if (ref) {
          ref->SetPitch(1.0f);
          ref->SetVolume(MaxVolume());
          ref->Stop();
        }
        Call(actionOnDone);
      });
}

void MusicManager::FadeIn(Callback actionOnDone, float volume, float fadeTime) {
  AudioSource* source = AudioSourceReal();
  if (source == nullptr) return;
  // The running tween is cancelled before the switch is checked: with music off the volume stays
  // where it was and the callback is not called.
  instance->world().tweens().Kill(static_cast<const void*>(source));
  if (!SwitchIsOn()) return;
  instance->FadeVolume(volume, fadeTime).OnComplete([actionOnDone] { Call(actionOnDone); });
}

void MusicManager::FadeOut(Callback actionOnDone, float fadeTime) {
  AudioSource* source = AudioSourceReal();
  if (source == nullptr) return;
  instance->world().tweens().Kill(static_cast<const void*>(source));
  instance->FadeVolume(0.0f, fadeTime).OnComplete([actionOnDone] { Call(actionOnDone); });
}

void MusicManager::SetPitch(float pitch, float timeAnim, Callback actionOnDone,
                            std::function<void(float)> onUpdate) {
  AudioSource* source = AudioSourceReal();
  if (source == nullptr) return;
  // An immediate change calls neither actionOnDone nor onUpdate.
  if (timeAnim <= 0.0f) {
    source->SetPitch(pitch);
    return;
  }
  World& world = instance->world();
  // Tweens are cancelled by target, so a volume fade in progress ends here as well, at the level
  // it has reached.
  world.tweens().Kill(static_cast<const void*>(source));
  Ref<AudioSource> ref = source;
  world.tweens()
      .To([ref] { return ref ? ref->pitch() : 1.0f; },
          [ref](float p) {
            if (ref) ref->SetPitch(p);
          },
          pitch, timeAnim)
      .SetUpdate(true)
      .SetTarget(source)
      .SetId(kTweenId)
      .OnUpdate([ref, onUpdate] {
        // The listener receives the current volume, not the pitch, and only while the music switch
        // is on.
        if (onUpdate && ref && SwitchIsOn()) onUpdate(ref->volume());
      })
      .OnComplete([actionOnDone] { Call(actionOnDone); });
}

}  // namespace lurk
