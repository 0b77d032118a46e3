// A component that plays clips: one main channel (clip, volume, pitch, loop, playback position,
// pause/resume) plus any number of overlapping one-shots, which borrow voices from the World's
// AudioSystem and give them back when they end. By default sounds play at the listener (music,
// the interface); a spatial source plays them where its object stands when they start, panned
// and fading with the distance to the AudioListener. Without an AudioSystem on the World it stays
// silent and reports nothing playing. A main-channel clip still decoding on a worker starts as soon
// as it is ready (until then the source reports nothing playing); the frame never waits for it.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"

#include <memory>
#include <vector>

namespace lurk {

class AudioSystem;

class AudioSource : public Component {
 public:
  AudioSource();
  ~AudioSource() override;

  // Sounds started from now on play at this object's position (see AudioDistance).
  bool spatial = false;
  AudioDistance distance;

  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  // Assigning a clip stops the main channel and rewinds it.
  void SetClip(std::shared_ptr<AudioClip> clip);

  float volume() const { return volume_; }
  void SetVolume(float v);  // 0..1, also applied to one-shots still playing
  float pitch() const { return pitch_; }
  void SetPitch(float p);  // playback speed
  bool loop() const { return loop_; }
  void SetLoop(bool v);
  float time() const;  // seconds into the clip on the main channel
  void SetTime(float seconds);

  // The main channel, or any one-shot, is sounding.
  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  // Play was asked while the clip was still decoding: it starts when the clip is ready.
  bool isWaitingForClip() const { return waitingForClip_; }

  void Play();   // restarts from `time` (after Stop: from 0)
  void Pause();  // main channel only
  void UnPause();
  void Stop();  // main channel and every one-shot
  // Plays `clip` over whatever is playing, at volume × volumeScale, with the current pitch.
  void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);
  int oneShotCount() const { return static_cast<int>(oneShots_.size()); }

  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class AudioSystem;
  struct OneShot {
    unsigned voice;
    unsigned buffer;  // left bound to the voice when it is done
    float scale;
    std::shared_ptr<AudioClip> clip;  // kept alive while it sounds
  };
  AudioSystem* System() const;
  bool EnsureVoice();
  AudioBufferId BufferIfReady();
  // Called by the system every frame: gives back the voices of finished one-shots, and starts a
  // play that waited for its clip.
  void ReapOneShots();
  void StartWhenReady();
  void ReleaseAll();
  void Place(unsigned voice) const;

  std::shared_ptr<AudioClip> clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  bool paused_ = false;
  bool waitingForClip_ = false;
  float pendingTime_ = 0.0f;  // position set before the main voice exists
  unsigned voice_ = 0;
  std::vector<OneShot> oneShots_;
  AudioSystem* system_ = nullptr;  // set while registered
};

}  // namespace lurk
