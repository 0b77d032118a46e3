/*
 * Plays one main clip on a voice the source holds on to, plus any number of overlapping one-shots
 * on voices borrowed from the AudioSystem. Settings are stored in the source and pushed to the
 * device when a voice exists, so they can be set before anything plays. If the clip is still
 * decoding, Play only notes the request and StartWhenReady carries it out later. Stop,
 * ReapOneShots and ReleaseAll hand voices back.
 */
#include "engine/audio/AudioSource.h"

#include "engine/app/World.h"
#include "engine/audio/AudioSystem.h"
#include "engine/object/Transform.h"

#include <algorithm>
#include <cmath>

namespace lurk {

AudioSource::AudioSource() { oneShots_.reserve(4); }

AudioSource::~AudioSource() { ReleaseAll(); }

// Looked up on first need and registered with then, as a source may exist before it has a game
// object. The const_cast lets this const method register the source.
AudioSystem* AudioSource::System() const {
  if (system_ != nullptr) return system_;
  if (gameObject() == nullptr) return nullptr;
  AudioSystem* system = world().GetService<AudioSystem>();
  if (system != nullptr) {
    system->Register(const_cast<AudioSource*>(this));
  }
  return system;
}

// Takes the main voice on first use and brings it up to date with the settings stored so far.
// Returns false when there is no system or no free voice.
bool AudioSource::EnsureVoice() {
  if (voice_ != 0) return true;
  AudioSystem* system = System();
  if (system == nullptr) return false;
  voice_ = system->AcquireVoice();
  if (voice_ == 0) return false;
  AudioDevice& d = system->device();
  d.SetBuffer(voice_, BufferIfReady());
  d.SetGain(voice_, volume_);
  d.SetPitch(voice_, pitch_);
  d.SetLooping(voice_, loop_);
  if (pendingTime_ > 0.0f) d.SetOffset(voice_, pendingTime_);
  return true;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  // Setting the same clip again must not disturb it while it plays, as SetBuffer would stop the
  // voice.
  if (clip == clip_) return;
  clip_ = std::move(clip);
  paused_ = false;
  waitingForClip_ = false;
  pendingTime_ = 0.0f;
  if (voice_ != 0 && system_ != nullptr) system_->device().SetBuffer(voice_, BufferIfReady());
}

AudioBufferId AudioSource::BufferIfReady() {
  if (!clip_ || system_ == nullptr) return 0;
  // Uploading a clip still decoding would wait for it: Play sets the buffer once it is ready.
  if (system_->device().NeedsSamples() && clip_->decoding()) return 0;
  return system_->BufferFor(clip_);
}

void AudioSource::SetVolume(float v) {
  volume_ = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
  if (system_ == nullptr) return;
  AudioDevice& d = system_->device();
  if (voice_ != 0) d.SetGain(voice_, volume_);
  // One-shots keep their own scale, so a volume of 0.5 and a scale of 0.8 give a gain of 0.4.
  for (const OneShot& s : oneShots_) d.SetGain(s.voice, volume_ * s.scale);
}

void AudioSource::SetPitch(float p) {
  pitch_ = std::isfinite(p) ? p : 1.0f;
  if (system_ == nullptr) return;
  AudioDevice& d = system_->device();
  if (voice_ != 0) d.SetPitch(voice_, pitch_);
  for (const OneShot& s : oneShots_) d.SetPitch(s.voice, pitch_);
}

void AudioSource::SetLoop(bool v) {
  loop_ = v;
  if (voice_ != 0 && system_ != nullptr) system_->device().SetLooping(voice_, v);
}

float AudioSource::time() const {
  if (voice_ == 0 || system_ == nullptr) return pendingTime_;
  const AudioDevice& d = system_->device();
  // A stopped voice has no useful offset, so the position waiting for the next Play is reported.
  if (d.State(voice_) == VoiceState::Stopped) return pendingTime_;
  return d.Offset(voice_);
}

void AudioSource::SetTime(float seconds) {
  if (!std::isfinite(seconds) || seconds < 0.0f) seconds = 0.0f;
  if (clip_ && seconds >= clip_->length()) seconds = 0.0f;  // past the end: from the start
  pendingTime_ = seconds;
  if (voice_ != 0 && system_ != nullptr) system_->device().SetOffset(voice_, seconds);
}

bool AudioSource::isPlaying() const {
  if (system_ == nullptr) return false;
  const AudioDevice& d = system_->device();
  if (voice_ != 0 && d.State(voice_) == VoiceState::Playing) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(),
                     [&](const OneShot& s) { return d.State(s.voice) == VoiceState::Playing; });
}

void AudioSource::Play() {
  if (!clip_ || !isActiveAndEnabled() || !EnsureVoice()) return;
  AudioDevice& d = system_->device();
  // A device that mixes nothing needs no samples, so there the clip starts at once even while it
  // is decoding.
  waitingForClip_ = d.NeedsSamples() && clip_->decoding();
  if (waitingForClip_) {
    if (d.State(voice_) != VoiceState::Stopped) d.Stop(voice_);
    paused_ = false;
    return;
  }
  if (d.State(voice_) != VoiceState::Stopped) d.Stop(voice_);  // Play restarts
  // Bound again because the voice may hold no buffer: BufferIfReady gives 0 while the clip is
  // decoding.
  d.SetBuffer(voice_, system_->BufferFor(clip_));
  d.SetGain(voice_, volume_);
  d.SetPitch(voice_, pitch_);
  d.SetLooping(voice_, loop_);
  // The offset goes in after the buffer, and is then cleared so that the following Play starts
  // from the beginning.
  if (pendingTime_ > 0.0f) d.SetOffset(voice_, pendingTime_);
  pendingTime_ = 0.0f;
  paused_ = false;
  Place(voice_);
  d.Play(voice_);
}

void AudioSource::Pause() {
  if (system_ == nullptr) return;
  if (waitingForClip_) paused_ = true;  // it starts on UnPause instead
  AudioDevice& d = system_->device();
  bool any = false;
  if (voice_ != 0 && d.State(voice_) == VoiceState::Playing) {
    d.Pause(voice_);
    any = true;
  }
  for (const OneShot& s : oneShots_) {
    if (d.State(s.voice) == VoiceState::Playing) {
      d.Pause(s.voice);
      any = true;
    }
  }
  // Stays false when nothing was playing or waiting, so a later UnPause has no effect.
  paused_ = paused_ || any;
}

void AudioSource::UnPause() {
  if (!paused_ || system_ == nullptr) return;
  paused_ = false;
  if (waitingForClip_) return;  // starts when the clip is ready
  AudioDevice& d = system_->device();
  if (voice_ != 0 && d.State(voice_) == VoiceState::Paused) d.Play(voice_);
  for (const OneShot& s : oneShots_)
    if (d.State(s.voice) == VoiceState::Paused) d.Play(s.voice);
}

void AudioSource::Stop() {
  paused_ = false;
  waitingForClip_ = false;
  pendingTime_ = 0.0f;
  if (system_ == nullptr) return;
  AudioDevice& d = system_->device();
  if (voice_ != 0) d.Stop(voice_);
  // One-shots cannot be resumed after a stop, so their voices go back at once; the main voice is
  // kept for the next Play.
  for (const OneShot& s : oneShots_) {
    d.Stop(s.voice);
    system_->ReleaseVoice(s.voice, s.buffer);
  }
  oneShots_.clear();
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
  if (!clip || !isActiveAndEnabled()) return;
  AudioSystem* system = System();
  if (system == nullptr) return;
  const AudioBufferId buffer = system->BufferFor(clip);
  if (buffer == 0) return;
  const AudioVoiceId voice = system->AcquireVoice(buffer);
  if (voice == 0) return;  // every voice busy: the sound is dropped
  AudioDevice& d = system->device();
  const float scale = std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 0.0f;
  d.SetBuffer(voice, buffer);
  d.SetGain(voice, volume_ * scale);
  d.SetPitch(voice, pitch_);
  d.SetLooping(voice, false);
  Place(voice);
  d.Play(voice);
  // Holding the clip here keeps it alive while it sounds, even if the caller lets go of it.
  oneShots_.push_back(OneShot{voice, buffer, scale, clip});
}

void AudioSource::Place(unsigned voice) const {
  if (system_ == nullptr) return;
  system_->device().SetSpatial(voice, spatial, spatial ? transform()->position() : glm::vec3(0.0f), distance);
}

// Gives back the voices of one-shots that have finished. Paused ones are not Stopped, so they
// survive until UnPause.
void AudioSource::ReapOneShots() {
  if (oneShots_.empty() || system_ == nullptr) return;
  AudioDevice& d = system_->device();
  auto end = std::remove_if(oneShots_.begin(), oneShots_.end(), [&](OneShot& s) {
    if (d.State(s.voice) != VoiceState::Stopped) return false;
    // The buffer stays bound: the next play of this sound takes this voice without rebinding.
    system_->ReleaseVoice(s.voice, s.buffer);
    s.clip.reset();
    return true;
  });
  oneShots_.erase(end, oneShots_.end());
}

// Does nothing unless Play was held back by decoding. A paused source keeps waiting, and starts
// from here once UnPause has cleared the flag.
void AudioSource::StartWhenReady() {
  if (!waitingForClip_ || paused_ || !clip_ || clip_->decoding()) return;
  Play();
}

// Order matters: Stop returns the one-shot voices, the main voice lets go of its buffer before it
// is released, and unregistering comes last because the steps before it use the system.
void AudioSource::ReleaseAll() {
  if (system_ == nullptr) return;
  Stop();
  if (voice_ != 0) {
    system_->device().SetBuffer(voice_, 0);
    system_->ReleaseVoice(voice_);
    voice_ = 0;
  }
  system_->Unregister(this);
}

// Disabling also drops a pending start and the stored position, so enabling the source again does
// not resume the sound.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { ReleaseAll(); }

}  // namespace lurk
