// The sound output behind every audio source: buffers of decoded samples and voices that play
// them with their own gain, pitch, loop flag and position. One device per World.
//
// Three implementations: OpenAL Soft on the real output, OpenAL Soft rendering into memory
// (no output; it mixes only when Update() is called, up to the device's clock, so tests that
// listen to the mix are deterministic), and a silent bookkeeping device for headless runs and
// when OpenAL cannot open anything at all. Game code never sees which one it got.
#pragma once

#include "engine/audio/PcmData.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <memory>

namespace lurk {

using AudioBufferId = std::uint32_t;  // 0 = none
using AudioVoiceId = std::uint32_t;   // 0 = none

enum class VoiceState : std::uint8_t { Stopped, Playing, Paused };

// How a sound placed in the room fades with its distance from the listener: full volume up to
// `reference` metres, then reference / (reference + rolloff * (d - reference)), no quieter than at
// `maximum` metres.
struct AudioDistance {
  float reference = 24.0f;
  float maximum = 60.0f;
  float rolloff = 2.5f;
};

enum class AudioDeviceKind : std::uint8_t {
  Output,    // the platform's sound output (OpenAL; ALSOFT_DRIVERS=null gives a silent one)
  Rendered,  // OpenAL mixing into memory, paced by the device clock; nothing is heard
  Silent,    // no mixing at all; positions follow the clock
};

class AudioDevice {
 public:
  // Seconds on some monotonic scale; drives Rendered and Silent devices.
  using Clock = std::function<double()>;

  virtual ~AudioDevice() = default;

  // silent=false: the real output, falling back (with one warning) to a silent device when none
  // opens. silent=true: a Silent device (nothing is mixed; tests that want the rendered sound open
  // a Rendered device themselves).
  static std::unique_ptr<AudioDevice> Create(bool silent);
  static std::unique_ptr<AudioDevice> CreateOutput();    // nullptr when no device opens
  static std::unique_ptr<AudioDevice> CreateRendered();  // nullptr when OpenAL cannot render
  static std::unique_ptr<AudioDevice> CreateSilent();

  virtual AudioDeviceKind Kind() const = 0;
  virtual const char* Name() const = 0;
  bool IsAudible() const { return Kind() == AudioDeviceKind::Output; }

  // Buffers hold a copy of the samples. Destroying a buffer stops and detaches any voice using it.
  virtual AudioBufferId CreateBuffer(const PcmData& pcm) = 0;
  // A device that mixes nothing needs only a clip's length (its samples need not be decoded).
  bool NeedsSamples() const { return Kind() != AudioDeviceKind::Silent; }
  virtual AudioBufferId CreateBufferOfLength(int /*channels*/, int /*sampleRate*/, std::size_t /*frames*/) {
    return 0;
  }
  virtual void DestroyBuffer(AudioBufferId buffer) = 0;

  // Voices are the playing channels; 0 when the device has no more.
  virtual AudioVoiceId CreateVoice() = 0;
  virtual void DestroyVoice(AudioVoiceId voice) = 0;
  virtual void SetBuffer(AudioVoiceId voice, AudioBufferId buffer) = 0;  // stops the voice

  virtual void Play(AudioVoiceId voice) = 0;  // from the current position; restarts a finished one
  virtual void Pause(AudioVoiceId voice) = 0;
  virtual void Stop(AudioVoiceId voice) = 0;  // rewinds to 0
  virtual VoiceState State(AudioVoiceId voice) const = 0;

  virtual void SetGain(AudioVoiceId voice, float gain) = 0;    // 0..1 (clamped)
  virtual void SetPitch(AudioVoiceId voice, float pitch) = 0;  // playback speed, clamped to a safe range
  virtual void SetLooping(AudioVoiceId voice, bool loop) = 0;
  virtual void SetOffset(AudioVoiceId voice, float seconds) = 0;
  virtual float Offset(AudioVoiceId voice) const = 0;  // seconds into the buffer

  // Sounds in the room: a spatial voice plays at `position` (mono clips are panned and fade with
  // distance); a voice that is not spatial plays at the listener, like every voice by default.
  virtual void SetSpatial(AudioVoiceId /*voice*/, bool /*spatial*/, const glm::vec3& /*position*/,
                          const AudioDistance& /*distance*/) {}
  // Where the ears are, and which way they face.
  virtual void SetListener(const glm::vec3& /*position*/, const glm::vec3& /*forward*/,
                           const glm::vec3& /*up*/) {}

  // Called once a frame: Rendered and Silent devices catch up with their clock here.
  virtual void Update() {}

  // The default clock is real (steady) time; tests and headless runs set their own.
  void SetClock(Clock clock);
  double Now() const;
  // Seconds of sound the device has mixed since it opened: where a sound started now lands in
  // its output (the device's own clock where it has one, else the clock since opening).
  virtual double SecondsSinceOpen() const { return Now() - openedAt_; }

  // Loudness of what the device mixed in its last Update (Rendered only; 0 otherwise).
  virtual float LastPeak() const { return 0.0f; }
  virtual float LastRms() const { return 0.0f; }

  static constexpr float kMinPitch = 0.01f;
  static constexpr float kMaxPitch = 4.0f;

 protected:
  // The clock was replaced: devices paced by it start counting from its current reading.
  virtual void OnClockChanged() {}
  void MarkOpened() { openedAt_ = Now(); }
  Clock clock_;
  double openedAt_ = 0.0;
};

}  // namespace lurk
