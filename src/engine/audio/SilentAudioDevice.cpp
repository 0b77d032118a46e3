#include "engine/audio/SilentAudioDevice.h"

#include <algorithm>
#include <cmath>

namespace lurk {

namespace {
// An id: the slot's index + 1 in the low bits (never 0), its generation above.
constexpr std::uint32_t kIndexBits = 20;
constexpr std::uint32_t kIndexMask = (1u << kIndexBits) - 1;
constexpr std::uint32_t kGenerationMask = (1u << (32 - kIndexBits)) - 1;
// Enough for every clip and voice of a session; past it the table grows (at load, in practice).
constexpr std::size_t kReservedSlots = 1024;
}  // namespace

SilentAudioDevice::SilentAudioDevice() {
  lastTime_ = Now();
  slots_.reserve(kReservedSlots);
  freeSlots_.reserve(kReservedSlots);
}

std::uint32_t SilentAudioDevice::Make(SlotKind kind) {
  std::uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    if (slots_.size() >= kIndexMask) return 0;  // out of ids: the caller sees a failed create
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& slot = slots_[index];
  slot.kind = kind;
  slot.buffer = Buffer{};
  slot.voice = Voice{};
  return ((slot.generation & kGenerationMask) << kIndexBits) | (index + 1);
}

void SilentAudioDevice::Release(std::uint32_t id, SlotKind kind) {
  Slot* slot = SlotOf(id, kind);
  if (slot == nullptr) return;
  slot->kind = SlotKind::Free;
  ++slot->generation;
  freeSlots_.push_back((id & kIndexMask) - 1);
}

SilentAudioDevice::Slot* SilentAudioDevice::SlotOf(std::uint32_t id, SlotKind kind) {
  return const_cast<Slot*>(static_cast<const SilentAudioDevice*>(this)->SlotOf(id, kind));
}
const SilentAudioDevice::Slot* SilentAudioDevice::SlotOf(std::uint32_t id, SlotKind kind) const {
  const std::uint32_t index = (id & kIndexMask);
  if (index == 0 || index > slots_.size()) return nullptr;
  const Slot& slot = slots_[index - 1];
  if (slot.kind != kind || (slot.generation & kGenerationMask) != (id >> kIndexBits)) return nullptr;
  return &slot;
}

SilentAudioDevice::Voice* SilentAudioDevice::Find(AudioVoiceId id) {
  Slot* slot = SlotOf(id, SlotKind::Voice);
  return slot == nullptr ? nullptr : &slot->voice;
}
const SilentAudioDevice::Voice* SilentAudioDevice::Find(AudioVoiceId id) const {
  const Slot* slot = SlotOf(id, SlotKind::Voice);
  return slot == nullptr ? nullptr : &slot->voice;
}
const SilentAudioDevice::Buffer* SilentAudioDevice::FindBuffer(AudioBufferId id) const {
  const Slot* slot = SlotOf(id, SlotKind::Buffer);
  return slot == nullptr ? nullptr : &slot->buffer;
}

AudioBufferId SilentAudioDevice::CreateBuffer(const PcmData& pcm) {
  if (pcm.Empty()) return 0;
  return CreateBufferOfLength(pcm.channels, pcm.sampleRate, pcm.FrameCount());
}

AudioBufferId SilentAudioDevice::CreateBufferOfLength(int /*channels*/, int sampleRate, std::size_t frames) {
  if (frames == 0 || sampleRate <= 0) return 0;
  const AudioBufferId id = Make(SlotKind::Buffer);
  if (id != 0)
    SlotOf(id, SlotKind::Buffer)->buffer =
        Buffer{static_cast<double>(frames), static_cast<double>(sampleRate)};
  return id;
}

void SilentAudioDevice::DestroyBuffer(AudioBufferId buffer) {
  if (FindBuffer(buffer) == nullptr) return;
  Release(buffer, SlotKind::Buffer);
  for (Slot& slot : slots_) {
    Voice& v = slot.voice;
    if (slot.kind == SlotKind::Voice && v.buffer == buffer)
      v = Voice{0, VoiceState::Stopped, 0, v.gain, v.pitch, v.loop};
  }
}

AudioVoiceId SilentAudioDevice::CreateVoice() { return Make(SlotKind::Voice); }

void SilentAudioDevice::DestroyVoice(AudioVoiceId voice) { Release(voice, SlotKind::Voice); }

void SilentAudioDevice::SetBuffer(AudioVoiceId voice, AudioBufferId buffer) {
  Voice* v = Find(voice);
  if (v == nullptr) return;
  v->buffer = FindBuffer(buffer) != nullptr ? buffer : 0;
  v->state = VoiceState::Stopped;
  v->frame = 0;
}

void SilentAudioDevice::Play(AudioVoiceId voice) {
  Voice* v = Find(voice);
  if (v == nullptr || v->buffer == 0) return;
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
  const Buffer& b = *FindBuffer(v->buffer);
  const double frame = static_cast<double>(seconds) * b.sampleRate;
  if (frame < 0 || frame >= b.frames) return;  // out of range: ignored, as OpenAL does
  v->frame = frame;
}

float SilentAudioDevice::Offset(AudioVoiceId voice) const {
  const Voice* v = Find(voice);
  if (v == nullptr || v->buffer == 0) return 0.0f;
  return static_cast<float>(v->frame / FindBuffer(v->buffer)->sampleRate);
}

void SilentAudioDevice::Update() {
  const double now = Now();
  const double dt = std::max(0.0, now - lastTime_);
  lastTime_ = now;
  for (Slot& slot : slots_) {
    Voice& v = slot.voice;
    if (slot.kind != SlotKind::Voice || v.state != VoiceState::Playing) continue;
    const Buffer& b = *FindBuffer(v.buffer);
    v.frame += dt * v.pitch * b.sampleRate;
    if (v.frame >= b.frames) {
      if (v.loop) {
        v.frame = std::fmod(v.frame, b.frames);
      } else {
        v.state = VoiceState::Stopped;
        v.frame = 0;
      }
    }
  }
}

}  // namespace lurk
