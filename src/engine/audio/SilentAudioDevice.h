// AudioDevice that mixes nothing: it keeps each voice's state and moves its position along with
// the device clock (times its pitch), so a game without any sound output behaves the same.
// Buffers and voices live in one pre-sized slot table (an id carries its slot and a generation,
// so a destroyed id never reaches a new object), so making one during play allocates nothing.
#pragma once

#include "engine/audio/AudioDevice.h"

#include <cstdint>
#include <vector>

namespace lurk {

class SilentAudioDevice final : public AudioDevice {
 public:
  SilentAudioDevice();

  AudioDeviceKind Kind() const override { return AudioDeviceKind::Silent; }
  const char* Name() const override { return "silent"; }

  AudioBufferId CreateBuffer(const PcmData& pcm) override;
  AudioBufferId CreateBufferOfLength(int channels, int sampleRate, std::size_t frames) override;
  void DestroyBuffer(AudioBufferId buffer) override;
  AudioVoiceId CreateVoice() override;
  void DestroyVoice(AudioVoiceId voice) override;
  void SetBuffer(AudioVoiceId voice, AudioBufferId buffer) override;
  void Play(AudioVoiceId voice) override;
  void Pause(AudioVoiceId voice) override;
  void Stop(AudioVoiceId voice) override;
  VoiceState State(AudioVoiceId voice) const override;
  void SetGain(AudioVoiceId voice, float gain) override;
  void SetPitch(AudioVoiceId voice, float pitch) override;
  void SetLooping(AudioVoiceId voice, bool loop) override;
  void SetOffset(AudioVoiceId voice, float seconds) override;
  float Offset(AudioVoiceId voice) const override;
  void Update() override;

 private:
  void OnClockChanged() override { lastTime_ = Now(); }

  struct Buffer {
    double frames = 0;
    double sampleRate = 1;
  };
  struct Voice {
    AudioBufferId buffer = 0;
    VoiceState state = VoiceState::Stopped;
    double frame = 0;  // position in the buffer
    float gain = 1, pitch = 1;
    bool loop = false;
  };
  enum class SlotKind : std::uint8_t { Free, Buffer, Voice };
  struct Slot {
    std::uint32_t generation = 0;
    SlotKind kind = SlotKind::Free;
    Buffer buffer;
    Voice voice;
  };
  std::uint32_t Make(SlotKind kind);
  void Release(std::uint32_t id, SlotKind kind);
  Slot* SlotOf(std::uint32_t id, SlotKind kind);
  const Slot* SlotOf(std::uint32_t id, SlotKind kind) const;
  Voice* Find(AudioVoiceId id);
  const Voice* Find(AudioVoiceId id) const;
  const Buffer* FindBuffer(AudioBufferId id) const;

  std::vector<Slot> slots_;
  std::vector<std::uint32_t> freeSlots_;
  double lastTime_ = 0;
};

}  // namespace lurk
