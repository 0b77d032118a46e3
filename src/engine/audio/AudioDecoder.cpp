/*
 * Recognises WAV or Ogg Vorbis data by its leading bytes and turns it into interleaved 16-bit
 * samples, or reads just the channels, rate and frame count. ReadWavLayout does the WAV checks for
 * both DecodeWav and Probe, so the two accept the same WAV files. Ogg data goes through
 * libvorbisfile, which pulls its bytes from a MemoryStream by way of the Mem callbacks. Failures
 * travel back as an AudioDecodeResult with a message, and no state is kept between calls.
 */
#include "engine/audio/AudioDecoder.h"

#include <vorbis/vorbisfile.h>

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace lurk {

namespace {

// Builds the value from single bytes, low byte first, so neither the host's byte order nor the
// alignment of p matters: 44 AC 00 00 gives 0xAC44, which is 44100. The caller must have checked
// that four bytes are readable.
std::uint32_t ReadU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t ReadU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

AudioDecodeResult Fail(std::string why) { return {false, std::move(why)}; }

constexpr std::uint16_t kWavePcm = 1;
constexpr std::uint16_t kWaveFloat = 3;
constexpr std::uint16_t kWaveExtensible = 0xFFFE;

// Values out of range are clipped, not wrapped: 1.5 becomes 32767 and -1.0 becomes -32767. NaN has
// to be caught first, because clamp would let it through and it has no integer value.
std::int16_t FloatToPcm(float v) {
  if (!(v == v)) return 0;  // NaN
  v = std::clamp(v, -1.0f, 1.0f);
  return static_cast<std::int16_t>(std::lrint(v * 32767.0f));
}

// The time limit as frames at this rate, whatever the channel count: 600 s at 48000 Hz is
// 28,800,000 frames.
std::size_t MaxFrames(int sampleRate) {
  return static_cast<std::size_t>(AudioDecoder::kMaxSeconds * sampleRate);
}

}  // namespace

// Each size test comes before its memcmp, so empty or short input ends as Unknown instead of being
// read past its end.
AudioFileFormat AudioDecoder::Detect(std::span<const std::uint8_t> bytes) {
  if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
      std::memcmp(bytes.data() + 8, "WAVE", 4) == 0)
    return AudioFileFormat::Wav;
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return AudioFileFormat::Ogg;
  return AudioFileFormat::Unknown;
}

AudioDecodeResult AudioDecoder::Decode(std::span<const std::uint8_t> bytes, PcmData& out) {
  switch (Detect(bytes)) {
    case AudioFileFormat::Wav: return DecodeWav(bytes, out);
    case AudioFileFormat::Ogg: return DecodeOgg(bytes, out);
    case AudioFileFormat::Unknown: break;
  }
  return Fail("not a WAV or Ogg Vorbis file");
}

namespace {

// What ReadWavLayout found in an accepted file. The data pointer refers into the caller's bytes,
// so a layout must not outlive them.
struct WavLayout {
  bool flt = false;
  std::uint16_t channels = 0, bits = 0, blockAlign = 0;
  std::uint32_t rate = 0;
  const std::uint8_t* data = nullptr;
  std::size_t frames = 0;
};

AudioDecodeResult ReadWavLayout(std::span<const std::uint8_t> bytes, WavLayout& layout);

}  // namespace

// The copy loop needs no bounds checks: ReadWavLayout has already established that frames *
// blockAlign bytes are present at data. When it refuses the file, out is left untouched.
AudioDecodeResult AudioDecoder::DecodeWav(std::span<const std::uint8_t> bytes, PcmData& out) {
  WavLayout w;
  if (AudioDecodeResult r = ReadWavLayout(bytes, w); !r.ok) return r;
  const std::size_t bytesPerSample = w.bits / 8u;
  out.channels = w.channels;
  out.sampleRate = static_cast<int>(w.rate);
  out.samples.resize(w.frames * w.channels);
  const std::size_t count = out.samples.size();
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* s = w.data + i * bytesPerSample;
    std::int16_t v = 0;
    if (w.flt) {
      float f;
      // Copied instead of read through a float pointer, since the sample may lie at an unaligned
      // address.
      std::memcpy(&f, s, 4);
      v = FloatToPcm(f);
    } else if (w.bits == 8) {
      // 8-bit WAV samples are unsigned with silence at 128, so 0 becomes -32768, 128 becomes 0 and
      // 255 becomes 32512.
      v = static_cast<std::int16_t>((static_cast<int>(s[0]) - 128) * 256);
    } else {
      // Keep the top 16 bits of 16-, 24- and 32-bit integer samples.
      v = static_cast<std::int16_t>(ReadU16(s + bytesPerSample - 2));
    }
    out.samples[i] = v;
  }
  return {true, {}};
}

namespace {

// Walks the chunks until the samples are found, then validates the format fields together. The
// layout is assigned only after every check has passed.
AudioDecodeResult ReadWavLayout(std::span<const std::uint8_t> bytes, WavLayout& layout) {
  if (AudioDecoder::Detect(bytes) != AudioFileFormat::Wav) return Fail("missing RIFF/WAVE header");
  const std::uint8_t* base = bytes.data();
  const std::size_t size = bytes.size();

  bool haveFormat = false;
  std::uint16_t formatTag = 0, channels = 0, bits = 0, blockAlign = 0;
  std::uint32_t rate = 0;
  const std::uint8_t* data = nullptr;
  std::size_t dataSize = 0;

  // The first chunk follows the 12-byte RIFF/WAVE header; the loop condition guarantees that a
  // chunk's 8-byte id and size can be read.
  std::size_t pos = 12;
  while (pos + 8 <= size) {
    const std::uint8_t* chunk = base + pos;
    const std::size_t chunkSize = ReadU32(chunk + 4);
    const std::size_t bodyStart = pos + 8;
    const std::size_t available = size - bodyStart;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (chunkSize < 16 || available < 16) return Fail("format chunk too short");
      const std::uint8_t* f = base + bodyStart;
      formatTag = ReadU16(f);
      channels = ReadU16(f + 2);
      rate = ReadU32(f + 4);
      blockAlign = ReadU16(f + 12);
      bits = ReadU16(f + 14);
      if (formatTag == kWaveExtensible) {
        if (chunkSize < 40 || available < 40) return Fail("extensible format chunk too short");
        formatTag = ReadU16(f + 24);  // first two bytes of the sub-format GUID
      }
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      data = base + bodyStart;
      dataSize = std::min(chunkSize, available);  // a truncated file keeps what it has
      // Nothing after the samples is looked at, so a format chunk must come before them.
      break;
    }
    // A chunk that claims more than is left ends the walk here, which keeps pos from moving past
    // the buffer.
    if (chunkSize > available) break;
    // A 5-byte chunk at 36 has its body at 44 and the next chunk at 44 + 5 + 1 = 50.
    pos = bodyStart + chunkSize + (chunkSize & 1);  // chunks are padded to even sizes
  }

  if (!haveFormat) return Fail("no format chunk");
  if (data == nullptr) return Fail("no data chunk");
  if (channels < 1 || channels > 2) return Fail(fmt::format("unsupported channel count {}", channels));
  if (rate < 1000 || rate > 192000) return Fail(fmt::format("unsupported sample rate {}", rate));
  const bool pcm = formatTag == kWavePcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  const bool flt = formatTag == kWaveFloat && bits == 32;
  if (!pcm && !flt) return Fail(fmt::format("unsupported encoding (tag {}, {} bits)", formatTag, bits));
  const std::size_t bytesPerSample = bits / 8;
  // For 24-bit stereo this must be 3 * 2 = 6. As bits and channels are already known to be
  // non-zero, passing also rules out a division by zero below.
  if (blockAlign != bytesPerSample * channels) return Fail("inconsistent block alignment");

  // The division drops a partial last frame: 1003 bytes of 4-byte frames give 250.
  const std::size_t frames = dataSize / blockAlign;
  if (frames > MaxFrames(static_cast<int>(rate))) return Fail("clip is too long");
  layout = WavLayout{flt, channels, bits, blockAlign, rate, data, frames};
  return {true, {}};
}

}  // namespace

namespace {

struct MemoryStream {
  std::span<const std::uint8_t> bytes;
  std::size_t pos = 0;
};

// Follows the fread contract: returns whole items, not bytes, and 0 at the end. The early return
// keeps a zero size out of the division.
std::size_t MemRead(void* ptr, std::size_t size, std::size_t count, void* source) {
  auto* m = static_cast<MemoryStream*>(source);
  if (size == 0) return 0;
  const std::size_t left = m->bytes.size() - m->pos;
  const std::size_t n = std::min(count, left / size);
  std::memcpy(ptr, m->bytes.data() + m->pos, n * size);
  m->pos += n * size;
  return n;
}

// Follows fseek: 0 on success, -1 on refusal with the position unchanged. Targets outside the
// buffer are refused, so pos never exceeds the size and MemRead's subtraction cannot wrap. The end
// itself is allowed.
int MemSeek(void* source, ogg_int64_t offset, int whence) {
  auto* m = static_cast<MemoryStream*>(source);
  ogg_int64_t target = 0;
  switch (whence) {
    case SEEK_SET: target = offset; break;
    case SEEK_CUR: target = static_cast<ogg_int64_t>(m->pos) + offset; break;
    case SEEK_END: target = static_cast<ogg_int64_t>(m->bytes.size()) + offset; break;
    default: return -1;
  }
  if (target < 0 || target > static_cast<ogg_int64_t>(m->bytes.size())) return -1;
  m->pos = static_cast<std::size_t>(target);
  return 0;
}

long MemTell(void* source) { return static_cast<long>(static_cast<MemoryStream*>(source)->pos); }

// Why a stream's format is refused, or nullptr when channels and rate are ones we play.
const char* OggFormatProblem(const vorbis_info* info) {
  if (info == nullptr || info->channels < 1 || info->channels > 2)
    return "unsupported Ogg Vorbis channel count";
  if (info->rate < 1000 || info->rate > 192000) return "unsupported Ogg Vorbis sample rate";
  return nullptr;
}

}  // namespace

AudioDecodeResult AudioDecoder::DecodeOgg(std::span<const std::uint8_t> bytes, PcmData& out) {
  MemoryStream stream{bytes, 0};
  // No close callback, because the stream is a local variable and the bytes belong to the caller.
  ov_callbacks callbacks{MemRead, MemSeek, nullptr, MemTell};
  OggVorbis_File file;
  if (ov_open_callbacks(&stream, &file, nullptr, 0, callbacks) != 0)
    return Fail("not a readable Ogg Vorbis stream");

  AudioDecodeResult result{true, {}};
  const vorbis_info* info = ov_info(&file, -1);
  if (const char* problem = OggFormatProblem(info)) {
    result = Fail(problem);
  } else {
    out.channels = info->channels;
    out.sampleRate = static_cast<int>(info->rate);
    out.samples.clear();
    // The limit counts samples, not frames: 600 s of 44100 Hz stereo is 52,920,000.
    const std::size_t maxSamples = MaxFrames(out.sampleRate) * static_cast<std::size_t>(out.channels);
    const ogg_int64_t total = ov_pcm_total(&file, -1);
    // The total is only used to avoid regrowing the vector, and is capped because it comes from
    // the file.
    if (total > 0)
      out.samples.reserve(std::min<std::size_t>(static_cast<std::size_t>(total) * out.channels, maxSamples));
    char chunk[8192];
    int section = 0;
    for (;;) {
      // Asks for signed 16-bit samples. The result is a byte count, 0 at the end of the stream and
      // negative on errors.
      const long got = ov_read(&file, chunk, sizeof chunk, 0 /*little endian*/, 2, 1, &section);
      if (got == 0) break;
      if (got == OV_HOLE) continue;  // a gap in the stream: skip it, keep decoding
      if (got < 0) {
        result = Fail("corrupt Ogg Vorbis data");
        break;
      }
      // Section 0 supplied the format in out. A later link of a chained file must match it, since
      // one PcmData has a single rate and channel count.
      const ogg_int64_t nowSection = section;
      if (nowSection != 0) {
        const vorbis_info* si = ov_info(&file, section);
        if (si == nullptr || si->channels != out.channels || si->rate != out.sampleRate) {
          result = Fail("chained Ogg streams with different formats");
          break;
        }
      }
      const std::size_t n = static_cast<std::size_t>(got) / 2;
      if (out.samples.size() + n > maxSamples) {
        result = Fail("clip is too long");
        break;
      }
      const std::size_t at = out.samples.size();
      out.samples.resize(at + n);
      std::memcpy(out.samples.data() + at, chunk, n * 2);
    }
    // Keep whole frames only.
    out.samples.resize(out.samples.size() - out.samples.size() % static_cast<std::size_t>(out.channels));
  }
  // Needed on every path once the open succeeded, which is why failures above break out instead of
  // returning.
  ov_clear(&file);
  // Drops whatever was decoded before the failure, so the caller never gets half a clip.
  if (!result.ok) out = PcmData{};
  return result;
}

// WAV takes its length from the chunk sizes, Ogg from the stream's total, without decoding any
// samples. Here out is written only on success.
AudioDecodeResult AudioDecoder::Probe(std::span<const std::uint8_t> bytes, AudioFileInfo& out) {
  switch (Detect(bytes)) {
    case AudioFileFormat::Wav: {
      WavLayout w;
      AudioDecodeResult r = ReadWavLayout(bytes, w);
      if (r.ok) out = AudioFileInfo{w.channels, static_cast<int>(w.rate), w.frames};
      return r;
    }
    case AudioFileFormat::Ogg: {
      MemoryStream stream{bytes, 0};
      ov_callbacks callbacks{MemRead, MemSeek, nullptr, MemTell};
      OggVorbis_File file;
      if (ov_open_callbacks(&stream, &file, nullptr, 0, callbacks) != 0)
        return Fail("not a readable Ogg Vorbis stream");
      AudioDecodeResult result{true, {}};
      const vorbis_info* info = ov_info(&file, -1);
      const ogg_int64_t total = ov_pcm_total(&file, -1);
      // This test must stay first: it also rejects a null info, which the length check further
      // down dereferences.
      if (const char* problem = OggFormatProblem(info)) {
        result = Fail(problem);
      } else if (total <= 0) {
        result = Fail("Ogg Vorbis stream without a length");
      } else if (static_cast<std::size_t>(total) > MaxFrames(static_cast<int>(info->rate))) {
        result = Fail("clip is too long");
      } else {
        out = AudioFileInfo{info->channels, static_cast<int>(info->rate), static_cast<std::size_t>(total)};
      }
      ov_clear(&file);
      return result;
    }
    case AudioFileFormat::Unknown: break;
  }
  return Fail("not a WAV or Ogg Vorbis file");
}

}  // namespace lurk
