// AudioDevice that mixes nothing: it keeps each voice's state and moves its position along with
// the device clock (times its pitch), so a game without any sound output behaves the same.
#pragma once

#include "engine/audio/AudioDevice.h"

#include <unordered_map>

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
  Voice* Find(AudioVoiceId id);
  const Voice* Find(AudioVoiceId id) const;

  std::unordered_map<AudioBufferId, Buffer> buffers_;
  std::unordered_map<AudioVoiceId, Voice> voices_;
  std::uint32_t nextId_ = 1;
  double lastTime_ = 0;
};

}  // namespace lurk
