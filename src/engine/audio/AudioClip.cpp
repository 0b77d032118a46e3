#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioDecoder.h"
#include "engine/log/Log.h"
#include "engine/platform/Resources.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace lurk {

namespace {
// Larger files are not read at all: no packaged sound comes near this.
constexpr std::uintmax_t kMaxFileBytes = 64ull * 1024 * 1024;
}  // namespace

AudioClip::AudioClip(std::string clipName, PcmData pcm)
    : name(std::move(clipName)),
      pcm_(std::move(pcm)),
      length_(pcm_.LengthSeconds()),
      channels_(pcm_.channels),
      frequency_(pcm_.sampleRate) {}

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
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    Log::Errorf("[Audio] Cannot open {}", path);
    return nullptr;
  }
  const std::streamoff size = in.tellg();
  if (size < 0 || static_cast<std::uintmax_t>(size) > kMaxFileBytes) {
    Log::Errorf("[Audio] {} is too large to be a sound", path);
    return nullptr;
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
    Log::Errorf("[Audio] Cannot read {}", path);
    return nullptr;
  }
  return Decode(std::move(clipName), bytes);
}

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
  const std::size_t slash = id.rfind('/');
  return FromData(Resources::LoadAudioClip(id),
                  std::string(slash == std::string_view::npos ? id : id.substr(slash + 1)));
}

void AudioClip::UnloadAudioData() {
  if (device_ != nullptr && buffer_ != 0) device_->DestroyBuffer(buffer_);
  device_ = nullptr;
  buffer_ = 0;
  pcm_ = PcmData{};
}

AudioBufferId AudioClip::BufferOn(AudioDevice& device) {
  if (device_ == &device && buffer_ != 0) return buffer_;
  if (pcm_.Empty()) return 0;
  if (device_ != nullptr && buffer_ != 0) device_->DestroyBuffer(buffer_);
  device_ = &device;
  buffer_ = device.CreateBuffer(pcm_);
  return buffer_;
}

void AudioClip::ForgetDevice(const AudioDevice& device) {
  if (device_ != &device) return;
  device_ = nullptr;
  buffer_ = 0;
}

}  // namespace lurk
