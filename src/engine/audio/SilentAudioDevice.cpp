/*
 * Keeps track of playback without producing any sound: a buffer is reduced to its length and rate,
 * and a voice to a state and a position in frames. Control calls change a voice at once, but its
 * position advances only in Update, by the clock time passed since the previous one. A voice is
 * Playing only while it has an existing buffer, which lets Update look that buffer up unchecked.
 */
#include "engine/audio/SilentAudioDevice.h"

#include <algorithm>
#include <cmath>

namespace lurk {

// Starts the time count now, so the first Update does not include time from before the device
// existed.
SilentAudioDevice::SilentAudioDevice() { lastTime_ = Now(); }

SilentAudioDevice::Voice* SilentAudioDevice::Find(AudioVoiceId id) {
  auto it = voices_.find(id);
  return it == voices_.end() ? nullptr : &it->second;
}
const SilentAudioDevice::Voice* SilentAudioDevice::Find(AudioVoiceId id) const {
  auto it = voices_.find(id);
  return it == voices_.end() ? nullptr : &it->second;
}

AudioBufferId SilentAudioDevice::CreateBuffer(const PcmData& pcm) {
  if (pcm.Empty()) return 0;
  return CreateBufferOfLength(pcm.channels, pcm.sampleRate, pcm.FrameCount());
}

// The channel count does not matter because length is in frames: 44100 frames at 22050 Hz last 2
// seconds.
AudioBufferId SilentAudioDevice::CreateBufferOfLength(int /*channels*/, int sampleRate, std::size_t frames) {
  if (frames == 0 || sampleRate <= 0) return 0;
  const AudioBufferId id = nextId_++;
  buffers_[id] = Buffer{static_cast<double>(frames), static_cast<double>(sampleRate)};
  return id;
}

// Voices using the buffer are stopped, rewound and unbound but keep gain, pitch and loop. A stale
// id left in a voice would make buffers_.at throw in Update or Offset.
void SilentAudioDevice::DestroyBuffer(AudioBufferId buffer) {
  if (buffers_.erase(buffer) == 0) return;
  for (auto& [id, v] : voices_)
    if (v.buffer == buffer) v = Voice{0, VoiceState::Stopped, 0, v.gain, v.pitch, v.loop};
}

AudioVoiceId SilentAudioDevice::CreateVoice() {
  const AudioVoiceId id = nextId_++;
  voices_[id] = Voice{};
  return id;
}

void SilentAudioDevice::DestroyVoice(AudioVoiceId voice) { voices_.erase(voice); }

void SilentAudioDevice::SetBuffer(AudioVoiceId voice, AudioBufferId buffer) {
  Voice* v = Find(voice);
  if (v == nullptr) return;
  // An unknown buffer id unbinds the voice. Rebinding the same buffer also stops and rewinds it.
  v->buffer = buffers_.count(buffer) ? buffer : 0;
  v->state = VoiceState::Stopped;
  v->frame = 0;
}

void SilentAudioDevice::Play(AudioVoiceId voice) {
  Voice* v = Find(voice);
  if (v == nullptr || v->buffer == 0) return;
  // The position is left alone, so a paused voice resumes where it was.
  v->state = VoiceState::Playing;
}

void SilentAudioDevice::Pause(AudioVoiceId voice) {
  if (Voice* v = Find(voice); v != nullptr && v->state == VoiceState::Playing) v->state = VoiceState::Paused;
}

void SilentAudioDevice::Stop(AudioVoiceId voice) {
  if (Voice* v = Find(voice)) {
    v->state = VoiceState::Stopped;
    v->frame = 0;
  }
}

VoiceState SilentAudioDevice::State(AudioVoiceId voice) const {
  const Voice* v = Find(voice);
  return v == nullptr ? VoiceState::Stopped : v->state;
}

void SilentAudioDevice::SetGain(AudioVoiceId voice, float gain) {
  if (Voice* v = Find(voice)) v->gain = std::clamp(gain, 0.0f, 1.0f);
}
void SilentAudioDevice::SetPitch(AudioVoiceId voice, float pitch) {
  if (Voice* v = Find(voice))
    v->pitch = std::isfinite(pitch) ? std::clamp(pitch, kMinPitch, kMaxPitch) : 1.0f;
}
void SilentAudioDevice::SetLooping(AudioVoiceId voice, bool loop) {
  if (Voice* v = Find(voice)) v->loop = loop;
}

void SilentAudioDevice::SetOffset(AudioVoiceId voice, float seconds) {
  Voice* v = Find(voice);
  if (v == nullptr || v->buffer == 0 || !std::isfinite(seconds)) return;
  const Buffer& b = buffers_.at(v->buffer);
  const double frame = static_cast<double>(seconds) * b.sampleRate;
  if (frame < 0 || frame >= b.frames) return;  // out of range: ignored, as OpenAL does
  v->frame = frame;
}

float SilentAudioDevice::Offset(AudioVoiceId voice) const {
  const Voice* v = Find(voice);
  if (v == nullptr || v->buffer == 0) return 0.0f;
  return static_cast<float>(v->frame / buffers_.at(v->buffer).sampleRate);
}

void SilentAudioDevice::Update() {
  const double now = Now();
  // If the clock steps back, no time passes, and counting goes on from the new reading.
  const double dt = std::max(0.0, now - lastTime_);
  lastTime_ = now;
  for (auto& [id, v] : voices_) {
    if (v.state != VoiceState::Playing) continue;
    const Buffer& b = buffers_.at(v.buffer);
    // With 0.1 seconds passed, pitch 2 and 44100 Hz, the voice moves 8820 frames.
    v.frame += dt * v.pitch * b.sampleRate;
    if (v.frame >= b.frames) {
      if (v.loop) {
        // The remainder handles several loops in one step: frame 2300 in a buffer of 1000 lands on
        // 300.
        v.frame = std::fmod(v.frame, b.frames);
      } else {
        v.state = VoiceState::Stopped;
        v.frame = 0;
      }
    }
  }
}

}  // namespace lurk
