// Turns WAV and Ogg Vorbis file bytes into PcmData. Input is untrusted (packaged or downloaded
// files): every size is checked, decoding is capped, and failures come back as a message.
#pragma once

#include "engine/audio/PcmData.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace lurk {

enum class AudioFileFormat { Unknown, Wav, Ogg };

// What a file's header says, read without decoding its samples.
struct AudioFileInfo {
  int channels = 0;
  int sampleRate = 0;
  std::size_t frames = 0;
};

struct AudioDecodeResult {
  bool ok = false;
  std::string error;  // why decoding failed, empty on success
};

class AudioDecoder {
 public:
  // Longest clip we accept, so a hostile header cannot make us allocate without bound.
  static constexpr double kMaxSeconds = 600.0;

  static AudioFileFormat Detect(std::span<const std::uint8_t> bytes);
  // Detects the format from the bytes themselves (not from a file name).
  static AudioDecodeResult Decode(std::span<const std::uint8_t> bytes, PcmData& out);
  static AudioDecodeResult DecodeWav(std::span<const std::uint8_t> bytes, PcmData& out);
  static AudioDecodeResult DecodeOgg(std::span<const std::uint8_t> bytes, PcmData& out);
  // The length and format from the header alone (the same checks as decoding, no samples).
  static AudioDecodeResult Probe(std::span<const std::uint8_t> bytes, AudioFileInfo& out);
};

}  // namespace lurk
