// A sound clip: samples with a name (the resource id it was loaded by, or one given to it),
// uploaded to the sound device the first time a source plays it. Shared between sources by
// shared_ptr; UnloadAudioData() frees the samples and the device copy while the length stays
// known (music changes release the old track this way).
//
// A clip can also be opened from its file without decoding (Open): only the header is read, so its
// length is known at once; the samples are decoded the first time a device that mixes needs them,
// or beforehand on a worker thread (Prefetch), and never for the silent device of headless runs.
// Opened for its length only (for a device that mixes nothing), a clip holds no bytes at all: a
// file whose header this process read before, unchanged since, is not read again, and the file
// is read only if the samples are asked for after all.
#pragma once

#include "engine/audio/AudioDevice.h"
#include "engine/audio/PcmData.h"

#include <cstdint>
#include <future>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lurk {

struct AudioClipData;
struct AudioFileInfo;

// Whether an opened clip's samples will be mixed, or only its length is wanted.
enum class ClipSamples { Wanted, LengthOnly };

class AudioClip {
 public:
  AudioClip(std::string name, PcmData pcm);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  // Decodes WAV or Ogg Vorbis bytes; nullptr (with an error line naming `name`) when they do not.
  static std::shared_ptr<AudioClip> Decode(std::string name, std::span<const std::uint8_t> bytes);
  // Reads and decodes a file; nullptr with a log line when missing, unreadable or not audio.
  static std::shared_ptr<AudioClip> LoadFile(const std::string& path, std::string name);
  // A clip over samples loaded by Resources (which are moved, not copied); nullptr for none.
  static std::shared_ptr<AudioClip> FromData(const std::shared_ptr<AudioClipData>& data, std::string name);
  // Loads the packaged clip with this resource id ("tracks/menu") through Resources; nullptr when
  // there is none. The clip is named after the last part of the id ("menu").
  static std::shared_ptr<AudioClip> Load(std::string_view id);
  // WAV or Ogg Vorbis bytes with only their header read; nullptr (with an error line) when the
  // header is not one of them.
  static std::shared_ptr<AudioClip> Open(std::string name, std::vector<std::uint8_t> bytes);
  // Reads the packaged clip with this resource id and opens it (named as by Load); nullptr when
  // there is none or it cannot be read. LengthOnly reads a file only the first time (see above).
  static std::shared_ptr<AudioClip> OpenResource(std::string_view id,
                                                 ClipSamples samples = ClipSamples::Wanted);
  // The same for a file already resolved (a folder listed at once), named `name`.
  static std::shared_ptr<AudioClip> OpenFile(const std::string& path, std::string name,
                                             ClipSamples samples = ClipSamples::Wanted);

  std::string name;

  float length() const { return length_; }  // seconds, kept after UnloadAudioData
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  // The samples are decoded and held.
  bool loaded() const { return !pcm_.Empty(); }
  // A worker is still decoding the samples (a source asked to play waits for it).
  bool decoding() const;
  // Starts decoding an opened clip on a worker thread, where there are threads and loads are not
  // immediate; elsewhere it is decoded on first use.
  void Prefetch();
  // The samples, decoded now when they are not yet (waiting for a running worker).
  const PcmData& pcm();

  // Frees the samples and the device buffer; playing sources using the clip stop.
  void UnloadAudioData();

  // The clip's buffer on `device`, uploading it on first use (0 when unloaded or refused).
  AudioBufferId BufferOn(AudioDevice& device);
  // The device is going away: forget its buffer without touching it.
  void ForgetDevice(const AudioDevice& device);

 private:
  void TakeHeader(const AudioFileInfo& info);

  PcmData pcm_;
  std::shared_ptr<const std::vector<std::uint8_t>> encoded_;  // until decoded
  std::string file_;  // where the samples are read from, opened for its length only
  std::future<PcmData> decoding_;
  std::size_t frames_ = 0;
  float length_ = 0.0f;
  int channels_ = 0;
  int frequency_ = 0;
  AudioDevice* device_ = nullptr;
  AudioBufferId buffer_ = 0;
};

}  // namespace lurk
