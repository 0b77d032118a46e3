// Decoded audio: interleaved signed 16-bit samples with their channel count and rate.
// Produced by the decoders, held by AudioClip, copied into device buffers.
#pragma once

#include <cstdint>
#include <vector>

namespace lurk {

struct PcmData {
  int channels = 0;                   // 1 or 2
  int sampleRate = 0;                 // frames per second
  std::vector<std::int16_t> samples;  // frames * channels, interleaved

  std::size_t FrameCount() const {
    return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
  }
  float LengthSeconds() const {
    return sampleRate > 0 ? static_cast<float>(static_cast<double>(FrameCount()) / sampleRate) : 0.0f;
  }
  bool Empty() const { return samples.empty(); }
};

}  // namespace lurk
