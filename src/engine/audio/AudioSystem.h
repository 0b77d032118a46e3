// The World's sound service: owns the sound device, lends voices to sources (one-shots come from
// a pool that is reused, never freed while the World lives), uploads clips, and once a frame lets
// the device catch up with its clock and takes back the voices of finished one-shots.
//
// Install() picks the device: in a window the platform output (one warning and silence when none
// opens), headless a silent one on the World's clock (nothing is mixed; a run repeats exactly and
// tests drive playback by stepping the World; tests that listen to the mix install a rendered one).
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"

#include <memory>
#include <vector>

namespace lurk {

class AudioSource;
class World;

class AudioSystem {
 public:
  explicit AudioSystem(std::unique_ptr<AudioDevice> device);
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // Creates the service for `world` (device chosen as above) and hooks it into the frame.
  static AudioSystem* Install(World& world);
  // Same with a given device; headless worlds drive its clock unless keepClock is set.
  static AudioSystem* Install(World& world, std::unique_ptr<AudioDevice> device, bool keepClock = false);
  static AudioSystem* Of(World& world);

  AudioDevice& device() { return *device_; }
  const AudioDevice& device() const { return *device_; }

  // Once a frame (the World calls it when installed).
  void Update();

  AudioBufferId BufferFor(const std::shared_ptr<AudioClip>& clip);
  // Starts decoding an opened clip beside the frames when this device mixes (a silent one never
  // needs the samples).
  void Prefetch(AudioClip& clip);
  // Readies a sound loaded ahead of play so its first play allocates nothing: its buffer uploaded
  // and, while fewer than kPreparedVoices exist, a free voice already holding it.
  void Prepare(const std::shared_ptr<AudioClip>& clip);
  // A free voice, 0 when the device has none left. One that still holds `buffer` is taken first:
  // binding a buffer to a voice costs the library an allocation, so a sound played again and
  // again keeps finding a voice that already holds it.
  AudioVoiceId AcquireVoice(AudioBufferId buffer = 0);
  // Back to the free voices; `stillHolds` names the buffer left bound to it (0: none).
  void ReleaseVoice(AudioVoiceId voice, AudioBufferId stillHolds = 0);

  void Register(AudioSource* source);
  void Unregister(AudioSource* source);

  int freeVoiceCount() const { return static_cast<int>(freeVoices_.size()); }
  int voiceCount() const { return static_cast<int>(allVoices_.size()); }

  // Upper bound on voices, below OpenAL Soft's default of 256 sources.
  static constexpr int kMaxVoices = 128;
  static constexpr int kPreparedVoices = 64;

 private:
  std::unique_ptr<AudioDevice> device_;
  std::vector<AudioVoiceId> allVoices_;
  struct FreeVoice {
    AudioVoiceId voice;
    AudioBufferId holds;
  };
  std::vector<FreeVoice> freeVoices_;
  std::vector<AudioSource*> sources_;
  std::vector<std::weak_ptr<AudioClip>> uploaded_;
};

}  // namespace lurk
