/*
 * Holds one sound and puts off reading and decoding it for as long as possible. A clip starts with
 * its samples, with the encoded bytes of its file, or with only a path and the header's figures.
 * Prefetch starts the decode beside the caller, and pcm() turns whichever source is left into
 * samples, waiting if it must. BufferOn hands the sound to a device and keeps one device buffer at
 * a time, which the clip destroys unless ForgetDevice is called first.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioHeaderCache.h"
#include "engine/log/Log.h"
#include "engine/platform/Resources.h"
#include "engine/platform/Threads.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <utility>

namespace lurk {

namespace {
// Larger files are not read at all: no packaged sound comes near this.
constexpr std::uintmax_t kMaxFileBytes = 64ull * 1024 * 1024;

// Opening at the end makes tellg give the size, so the limit is checked before any memory is
// taken.
std::optional<std::vector<std::uint8_t>> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    Log::Errorf("[Audio] Cannot open {}", path);
    return std::nullopt;
  }
  const std::streamoff size = in.tellg();
  if (size < 0 || static_cast<std::uintmax_t>(size) > kMaxFileBytes) {
    Log::Errorf("[Audio] {} is too large to be a sound", path);
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
    Log::Errorf("[Audio] Cannot read {}", path);
    return std::nullopt;
  }
  return bytes;
}

// Runs on a worker too: touches only its own bytes and the log.
PcmData DecodeSamples(const std::vector<std::uint8_t>& bytes, const std::string& name) {
  PcmData pcm;
  const AudioDecodeResult r = AudioDecoder::Decode(bytes, pcm);
  if (!r.ok) {
    Log::Errorf("[Audio] Cannot decode {}: {}", name, r.error);
    return PcmData{};
  }
  return pcm;
}

// "Sounds/sfx_click" gives "sfx_click"; an id without a slash is returned whole.
std::string LastPart(std::string_view id) {
  const std::size_t slash = id.rfind('/');
  return std::string(slash == std::string_view::npos ? id : id.substr(slash + 1));
}
}  // namespace

// The figures are read from the member pcm_, as the parameter has been moved from by then; pcm_
// must therefore stay declared before them.
AudioClip::AudioClip(std::string clipName, PcmData pcm)
    : name(std::move(clipName)),
      pcm_(std::move(pcm)),
      frames_(pcm_.FrameCount()),
      length_(pcm_.LengthSeconds()),
      channels_(pcm_.channels),
      frequency_(pcm_.sampleRate) {}

// The device is called here, so it must still exist or have been dropped through ForgetDevice.
AudioClip::~AudioClip() {
  if (device_ != nullptr && buffer_ != 0) device_->DestroyBuffer(buffer_);
}

std::shared_ptr<AudioClip> AudioClip::Decode(std::string clipName, std::span<const std::uint8_t> bytes) {
  PcmData pcm;
  const AudioDecodeResult r = AudioDecoder::Decode(bytes, pcm);
  if (!r.ok) {
    Log::Errorf("[Audio] Cannot decode {}: {}", clipName, r.error);
    return nullptr;
  }
  if (pcm.Empty()) {
    Log::Errorf("[Audio] Cannot decode {}: no samples", clipName);
    return nullptr;
  }
  return std::make_shared<AudioClip>(std::move(clipName), std::move(pcm));
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& path, std::string clipName) {
  auto bytes = ReadBytes(path);
  if (!bytes) return nullptr;
  return Decode(std::move(clipName), *bytes);
}

// The samples are moved out of the shared data, so don't count on it still holding them
// afterwards.
std::shared_ptr<AudioClip> AudioClip::FromData(const std::shared_ptr<AudioClipData>& data,
                                               std::string clipName) {
  if (!data || data->samples.empty()) return nullptr;
  PcmData pcm;
  pcm.channels = data->channels;
  pcm.sampleRate = data->sampleRate;
  pcm.samples = std::move(data->samples);
  return std::make_shared<AudioClip>(std::move(clipName), std::move(pcm));
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view id) {
  // The clip's name is the last part of its id, as sounds are looked up by it.
  return FromData(Resources::LoadAudioClip(id), LastPart(id));
}

// Only the header is examined here, so a file with a good header can still fail to decode later in
// pcm().
std::shared_ptr<AudioClip> AudioClip::Open(std::string clipName, std::vector<std::uint8_t> bytes) {
  AudioFileInfo info;
  const AudioDecodeResult r = AudioDecoder::Probe(bytes, info);
  if (!r.ok || info.frames == 0) {
    Log::Errorf("[Audio] Cannot open {}: {}", clipName, r.ok ? "no samples" : r.error);
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>(std::move(clipName), PcmData{});
  clip->encoded_ = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
  clip->TakeHeader(info);
  return clip;
}

void AudioClip::TakeHeader(const AudioFileInfo& info) {
  frames_ = info.frames;
  channels_ = info.channels;
  frequency_ = info.sampleRate;
  // Divided as doubles because a float can't hold every frame count above 16,777,216; 44100 frames
  // at 22050 Hz give 2 seconds.
  length_ = static_cast<float>(static_cast<double>(info.frames) / info.sampleRate);
}

std::shared_ptr<AudioClip> AudioClip::OpenResource(std::string_view id, ClipSamples samples) {
  const auto path = Resources::Resolve(id, ResourceKind::AudioClip);
  if (!path) return nullptr;
  return OpenFile(*path, LastPart(id), samples);
}

std::shared_ptr<AudioClip> AudioClip::OpenFile(const std::string& path, std::string clipName,
                                               ClipSamples samples) {
  if (samples == ClipSamples::Wanted) {
    auto bytes = ReadBytes(path);
    if (!bytes) return nullptr;
    return Open(std::move(clipName), std::move(*bytes));
  }
  // Only the length is wanted: the header known from an earlier open of the same file does.
  const std::optional<AudioFileStamp> stamp = AudioFileStamp::Of(path);
  const std::optional<AudioFileInfo> known = stamp ? AudioHeaderCache::Find(path, *stamp) : std::nullopt;
  std::shared_ptr<AudioClip> clip;
  if (known) {
    clip = std::make_shared<AudioClip>(std::move(clipName), PcmData{});
    clip->TakeHeader(*known);
  } else {
    auto bytes = ReadBytes(path);
    if (!bytes) return nullptr;
    clip = Open(std::move(clipName), std::move(*bytes));
    if (!clip) return nullptr;
    // The bytes were needed for the header only; file_ below lets pcm() or Prefetch read them
    // again.
    clip->encoded_.reset();
    if (stamp) AudioHeaderCache::Remember(path, *stamp, {clip->channels_, clip->frequency_, clip->frames_});
  }
  clip->file_ = path;
  return clip;
}

// Waiting zero seconds only polls. False means either that no decode was started or that its
// result is ready to collect.
bool AudioClip::decoding() const {
  return decoding_.valid() && decoding_.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

void AudioClip::Prefetch() {
  // Returning here loses nothing: pcm() does any remaining work on the calling thread.
  if ((!encoded_ && file_.empty()) || decoding_.valid() || !kHasThreads || Resources::ImmediateLoads())
    return;
  if (!encoded_) {
    // Taking the path out of file_ leaves the future as the only source, so the file isn't read a
    // second time. A failed read arrives as empty samples.
    decoding_ = RunBeside([path = std::exchange(file_, {}), clipName = name] {
      const auto bytes = ReadBytes(path);
      return bytes ? DecodeSamples(*bytes, clipName) : PcmData{};
    });
    return;
  }
  // The job shares ownership of the bytes and copies the name, so it uses no member of the clip.
  decoding_ = RunBeside([bytes = encoded_, clipName = name] { return DecodeSamples(*bytes, clipName); });
}

// The first call may block on a read, a decode or a running prefetch; later ones return the stored
// samples. A failure isn't retried, since each source is used up by the attempt.
const PcmData& AudioClip::pcm() {
  if (!encoded_ && !decoding_.valid()) {
    if (file_.empty()) return pcm_;
    // Opened for its length only and mixed after all: the file is read now, once.
    if (auto bytes = ReadBytes(std::exchange(file_, {})))
      encoded_ = std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes));
    if (!encoded_) return pcm_;
  }
  // get() also leaves decoding_ invalid, which is how the next call knows there is nothing to
  // collect.
  pcm_ = decoding_.valid() ? decoding_.get() : DecodeSamples(*encoded_, name);
  encoded_.reset();  // the samples replace the file's bytes
  // The decoded count replaces the header's; after a failed decode the header's figures stay.
  if (!pcm_.Empty()) {
    frames_ = pcm_.FrameCount();
    length_ = pcm_.LengthSeconds();
  }
  return pcm_;
}

// Drops every source, including the path, so the samples can't come back; with frames_ at 0,
// BufferOn answers 0 from then on. The length, channels and frequency are kept.
void AudioClip::UnloadAudioData() {
  if (device_ != nullptr && buffer_ != 0) device_->DestroyBuffer(buffer_);
  device_ = nullptr;
  buffer_ = 0;
  if (decoding_.valid()) decoding_.wait();  // its answer is not wanted any more
  decoding_ = {};
  encoded_.reset();
  file_.clear();
  pcm_ = PcmData{};
  frames_ = 0;
}

AudioBufferId AudioClip::BufferOn(AudioDevice& device) {
  if (device_ == &device && buffer_ != 0) return buffer_;
  if (frames_ == 0) return 0;
  const bool needsSamples = device.NeedsSamples();
  // Decoding comes before the old buffer is destroyed, so a failure leaves the clip's buffer on
  // its earlier device intact.
  if (needsSamples && pcm().Empty()) return 0;
  if (device_ != nullptr && buffer_ != 0) device_->DestroyBuffer(buffer_);
  device_ = &device;
  // A device that needs no samples gets a buffer from the header's figures alone, so nothing is
  // read or decoded for it.
  buffer_ =
      needsSamples ? device.CreateBuffer(pcm_) : device.CreateBufferOfLength(channels_, frequency_, frames_);
  return buffer_;
}

// Clears the link without calling the device, so the destructor won't use it later. A clip whose
// buffer is on another device is left alone.
void AudioClip::ForgetDevice(const AudioDevice& device) {
  if (device_ != &device) return;
  device_ = nullptr;
  buffer_ = 0;
}

}  // namespace lurk
