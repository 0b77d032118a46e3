// AudioDevice on OpenAL Soft: either the platform's output or a loopback device that mixes into
// memory only when Update() asks, up to the device clock (deterministic, nothing is heard).
#pragma once

#include "engine/audio/AudioDevice.h"

#include <string>
#include <unordered_map>
#include <vector>

struct ALCdevice_struct;
struct ALCcontext_struct;

namespace lurk {

class OpenAlAudioDevice final : public AudioDevice {
 public:
  static std::unique_ptr<OpenAlAudioDevice> OpenOutput();
  static std::unique_ptr<OpenAlAudioDevice> OpenRendered(int sampleRate = 44100);
  ~OpenAlAudioDevice() override;

  AudioDeviceKind Kind() const override { return kind_; }
  const char* Name() const override { return name_.c_str(); }

  AudioBufferId CreateBuffer(const PcmData& pcm) override;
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
  void SetSpatial(AudioVoiceId voice, bool spatial, const glm::vec3& position,
                  const AudioDistance& distance) override;
  void SetListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up) override;
  void Update() override;
  double SecondsSinceOpen() const override;
  float LastPeak() const override { return lastPeak_; }
  float LastRms() const override { return lastRms_; }
  // Rendered only: the last mix's loudness on one side (0 left, 1 right).
  float LastSideRms(int side) const { return side == 0 ? lastSideRms_[0] : lastSideRms_[1]; }

  // Rendered only: mix this many frames now, regardless of the clock (benchmarks use it).
  void RenderFrames(int frames);
  int SampleRate() const { return sampleRate_; }

 private:
  OpenAlAudioDevice() = default;
  void OnClockChanged() override {
    clockOrigin_ = Now() - static_cast<double>(framesRendered_) / sampleRate_;
  }
  bool MakeCurrent() const;
  bool Known(AudioVoiceId voice) const { return voiceBuffer_.count(voice) != 0; }

  AudioDeviceKind kind_ = AudioDeviceKind::Output;
  std::string name_;
  ALCdevice_struct* device_ = nullptr;
  ALCcontext_struct* context_ = nullptr;
  void* renderSamples_ = nullptr;  // alcRenderSamplesSOFT
  void* deviceClock_ = nullptr;    // alcGetInteger64vSOFT, when the output has a clock
  int sampleRate_ = 44100;
  double clockOrigin_ = 0.0;
  long long framesRendered_ = 0;
  std::vector<float> scratch_;
  float lastPeak_ = 0.0f;
  float lastRms_ = 0.0f;
  float lastSideRms_[2] = {0.0f, 0.0f};
  std::unordered_map<AudioVoiceId, AudioBufferId> voiceBuffer_;
  std::unordered_map<AudioBufferId, int> buffers_;  // buffer -> sample rate
};

}  // namespace lurk
