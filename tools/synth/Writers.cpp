/*
 * Stores finished float buffers as 16-bit mono WAV or stereo Ogg Vorbis, and decodes Ogg Vorbis
 * back to floats. WAV fields and samples go out through small byte writers, while the Ogg writer
 * pushes samples through the encoder as blocks, packets and then pages. The functions share no
 * state: each opens and closes its own file and answers with a bool.
 */
#include "Writers.h"

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace synth {

namespace {

// Shifting puts the low byte first, as RIFF needs, whatever the machine's own byte order:
// 0x01020304 goes out as 04 03 02 01.
void PutU32(std::FILE* f, std::uint32_t v) {
  const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                              static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
  std::fwrite(b, 1, 4, f);
}
void PutU16(std::FILE* f, std::uint16_t v) {
  const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
  std::fwrite(b, 1, 2, f);
}

std::int16_t ToPcm(float s) {
  return static_cast<std::int16_t>(std::lrint(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
}

}  // namespace

bool WriteWav(const std::string& path, const Buffer& mono) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(mono.size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  // Counts all that follows this field: 100 samples make 200 data bytes, so 236 here and a
  // 244-byte file.
  PutU32(f, 36 + dataBytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  PutU32(f, 16);
  PutU16(f, 1);  // PCM
  PutU16(f, 1);  // mono
  PutU32(f, kRate);
  PutU32(f, kRate * 2);
  PutU16(f, 2);
  PutU16(f, 16);
  std::fwrite("data", 1, 4, f);
  PutU32(f, dataBytes);
  for (float s : mono) {
    const std::int16_t v = ToPcm(s);
    PutU16(f, static_cast<std::uint16_t>(v));
  }
  return std::fclose(f) == 0;
}

bool WriteOgg(const std::string& path, const Stereo& music, float quality) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  vorbis_info vi;
  vorbis_info_init(&vi);
  // On failure only the info struct and the file exist yet, so only those are released.
  if (vorbis_encode_init_vbr(&vi, 2, kRate, quality) != 0) {
    vorbis_info_clear(&vi);
    std::fclose(f);
    return false;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "ENCODER", "lurk_synth");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 0x4C75726B);  // a fixed serial keeps builds reproducible
  ogg_page og;
  ogg_packet op, opComment, opCode;
  vorbis_analysis_headerout(&vd, &vc, &op, &opComment, &opCode);
  ogg_stream_packetin(&os, &op);
  ogg_stream_packetin(&os, &opComment);
  ogg_stream_packetin(&os, &opCode);
  // Flushing forces the three headers out at once, so the audio begins on a fresh page as Vorbis
  // requires.
  while (ogg_stream_flush(&os, &og) != 0) {
    std::fwrite(og.header, 1, static_cast<std::size_t>(og.header_len), f);
    std::fwrite(og.body, 1, static_cast<std::size_t>(og.body_len), f);
  }
  const std::size_t block = 4096;
  std::size_t pos = 0;
  bool eos = false;
  while (!eos) {
    // 10000 frames go in as 4096, 4096 and 1808, then n is 0.
    const std::size_t n = std::min(block, music.size() - pos);
    if (n == 0) {
      // Zero frames tell the encoder the input has ended, so it can release its last blocks and
      // mark the final packet.
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** in = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      const auto from = static_cast<std::ptrdiff_t>(pos), to = static_cast<std::ptrdiff_t>(pos + n);
      std::copy(music.l.begin() + from, music.l.begin() + to, in[0]);
      std::copy(music.r.begin() + from, music.r.begin() + to, in[1]);
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
      pos += n;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      while (vorbis_bitrate_flushpacket(&vd, &op) != 0) {
        ogg_stream_packetin(&os, &op);
        while (!eos && ogg_stream_pageout(&os, &og) != 0) {
          std::fwrite(og.header, 1, static_cast<std::size_t>(og.header_len), f);
          std::fwrite(og.body, 1, static_cast<std::size_t>(og.body_len), f);
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
    // The end marker goes in once; packets still waiting for a full page are flushed below.
    if (n == 0) break;
  }
  while (!eos && ogg_stream_flush(&os, &og) != 0) {
    std::fwrite(og.header, 1, static_cast<std::size_t>(og.header_len), f);
    std::fwrite(og.body, 1, static_cast<std::size_t>(og.body_len), f);
  }
  // The info struct goes last because the encoder state points to it.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return std::fclose(f) == 0;
}

// A failed open leaves out untouched; a decoding error returns false with the frames read so far
// in it.
bool ReadOgg(const std::string& path, Stereo& out) {
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) != 0) return false;
  const vorbis_info* info = ov_info(&vf, -1);
  const int channels = info != nullptr ? info->channels : 0;
  out = Stereo();
  bool ok = channels == 1 || channels == 2;
  while (ok) {
    float** pcm = nullptr;
    int section = 0;
    const long n = ov_read_float(&vf, &pcm, 1024, &section);
    if (n == 0) break;
    if (n < 0) {
      ok = false;
      break;
    }
    for (long i = 0; i < n; ++i) {
      out.l.push_back(pcm[0][i]);
      // With one channel this index is 0, so mono fills both sides.
      out.r.push_back(pcm[channels - 1][i]);
    }
  }
  ov_clear(&vf);
  return ok;
}

}  // namespace synth
