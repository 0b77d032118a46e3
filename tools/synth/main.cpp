// lurk_synth: makes the game's sound effects (mono WAV) and music loops (stereo Ogg Vorbis) into an
// assets folder at build time, masters each one (libebur128 loudness, true-peak ceiling), and
// prints the figures of what it wrote, read back as the game will hear it. It fails when a track
// misses its loudness or a file passes the true-peak ceiling.
//
//   lurk_synth OUT_DIR            writes OUT_DIR/Sounds/*.wav and OUT_DIR/tracks/*.ogg
//   lurk_synth OUT_DIR --only ID  writes one asset (a quick look while tuning a sound)
#include "Master.h"
#include "Sounds.h"
#include "Writers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

namespace {

constexpr float kTruePeakCeilingDb = -1.0f;
constexpr float kTrackToleranceLu = 1.0f;
// The music channel's volume in the game (the music manager's maxVolume): effects are judged
// against the music as it is heard in a stage.
constexpr float kMusicVolume = 0.38f;

// Writes a track, reads it back and measures the decoded file; the limiter ceiling comes down
// until the encoded peaks stay under the true-peak ceiling too.
bool WriteTrack(const synth::Asset& asset, const std::filesystem::path& file, synth::Loudness& heard) {
  const synth::Stereo raw = asset.makeMusic();
  float ceiling = kTruePeakCeilingDb - 0.8f;
  for (int attempt = 0; attempt < 6; ++attempt) {
    synth::Stereo s = raw;
    synth::MasterTrack(s, asset.lufs, ceiling);
    synth::Stereo decoded;
    if (!synth::WriteOgg(file.string(), s, 0.5f) || !synth::ReadOgg(file.string(), decoded)) return false;
    heard = synth::Measure(decoded, true);
    if (heard.truePeakDb <= kTruePeakCeilingDb - 0.05) return true;
    ceiling -= static_cast<float>(heard.truePeakDb - kTruePeakCeilingDb) + 0.1f;
  }
  return true;  // reported as over the ceiling below
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: lurk_synth OUT_DIR [--only ID]\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  const std::string only = argc >= 4 && std::string(argv[2]) == "--only" ? argv[3] : "";
  int failures = 0;
  std::map<std::string, synth::Loudness> measured;
  for (const synth::Asset& asset : synth::AllAssets()) {
    if (!only.empty() && asset.id != only) continue;
    std::error_code ec;
    std::filesystem::create_directories(out / asset.folder, ec);
    const std::filesystem::path file = out / asset.folder / (asset.id + (asset.music() ? ".ogg" : ".wav"));
    synth::Loudness l;
    bool ok = true;
    double seconds = 0;
    if (asset.music()) {
      ok = WriteTrack(asset, file, l);
      seconds = 0;
      synth::Stereo decoded;
      if (ok && synth::ReadOgg(file.string(), decoded))
        seconds = static_cast<double>(decoded.size()) / synth::kRate;
      std::printf(
          "%-28s %6.2f s  integrated %6.1f LUFS  short-term %6.1f..%6.1f LUFS  true peak %5.1f dBTP%s\n",
          (asset.folder + "/" + asset.id).c_str(), seconds, l.integrated, l.shortTermMedian, l.shortTermMax,
          l.truePeakDb, ok ? "" : "  WRITE FAILED");
      if (std::fabs(l.integrated - asset.lufs) > kTrackToleranceLu) {
        std::printf("  FAIL: %s is %.1f LUFS, wanted %.1f\n", asset.id.c_str(), l.integrated, asset.lufs);
        ++failures;
      }
    } else {
      synth::Buffer b = asset.make();
      const double limitedDb = synth::MasterEffect(b, asset.lufs, std::min(asset.peakDb, kTruePeakCeilingDb));
      ok = synth::WriteWav(file.string(), b);
      l = synth::Measure(b);
      seconds = static_cast<double>(b.size()) / synth::kRate;
      std::printf("%-28s %6.2f s  loudest 400 ms %6.1f LUFS  true peak %5.1f dBTP  limited %4.1f dB%s\n",
                  (asset.folder + "/" + asset.id).c_str(), seconds, l.momentaryMax, l.truePeakDb, limitedDb,
                  ok ? "" : "  WRITE FAILED");
    }
    if (!ok) ++failures;
    if (l.truePeakDb >
        std::min(static_cast<double>(asset.peakDb), static_cast<double>(kTruePeakCeilingDb)) + 0.05) {
      std::printf("  FAIL: %s peaks at %.2f dBTP\n", asset.id.c_str(), l.truePeakDb);
      ++failures;
    }
    measured[asset.id] = l;
  }
  // Blows against the stage music as it plays in the room.
  if (measured.count("stage") != 0) {
    const double music = measured["stage"].shortTermMedian + 20.0 * std::log10(kMusicVolume);
    std::printf("stage music in the room: short-term %.1f LUFS (volume %.2f)\n", music,
                static_cast<double>(kMusicVolume));
    for (const char* blow : {"sfx_blow_swish", "sfx_blow_stab", "sfx_blow_shot", "sfx_blow_blast"}) {
      if (measured.count(blow) == 0) continue;
      std::printf("  %-18s %+.1f dB over the music\n", blow, measured[blow].momentaryMax - music);
    }
  }
  return failures == 0 ? 0 : 1;
}
