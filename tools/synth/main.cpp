// lurk_synth: makes the game's sound effects (WAV) and music loops (Ogg Vorbis) into an assets
// folder at build time, and prints the level of each so loudness and clipping can be checked.
//
//   lurk_synth OUT_DIR            writes OUT_DIR/Sounds/*.wav and OUT_DIR/tracks/*.ogg
//   lurk_synth OUT_DIR --only ID  writes one asset (a quick look while tuning a sound)
#include "Sounds.h"
#include "Writers.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// RMS over the whole buffer, in dBFS.
float RmsDb(const synth::Buffer& b) {
  double sum = 0;
  for (float s : b) sum += static_cast<double>(s) * s;
  const double ms = b.empty() ? 0.0 : sum / static_cast<double>(b.size());
  return ms > 0 ? 10.0f * static_cast<float>(std::log10(ms)) : -120.0f;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: lurk_synth OUT_DIR [--only ID]\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  const std::string only = argc >= 4 && std::string(argv[2]) == "--only" ? argv[3] : "";
  constexpr float kPeakCeilingDb = -1.0f;
  int failures = 0;
  for (const synth::Asset& asset : synth::AllAssets()) {
    if (!only.empty() && asset.id != only) continue;
    std::error_code ec;
    std::filesystem::create_directories(out / asset.folder, ec);
    synth::Buffer b = asset.make();
    // Effects are judged by their loudest moment, music by its average level.
    if (asset.music) {
      const float gainDb = std::min(asset.loudnessDb - RmsDb(b), kPeakCeilingDb - synth::PeakDb(b));
      for (float& s : b) s *= synth::DbToGain(gainDb);
    } else {
      synth::Normalize(b, asset.loudnessDb, kPeakCeilingDb);
    }
    const std::filesystem::path file = out / asset.folder / (asset.id + (asset.music ? ".ogg" : ".wav"));
    const bool ok = asset.music ? synth::WriteOgg(file.string(), b, 0.4f) : synth::WriteWav(file.string(), b);
    std::printf("%-28s %6.2f s  peak %6.1f dBFS  rms %6.1f dBFS  loudest 100 ms %6.1f dBFS%s\n",
                (asset.folder + "/" + asset.id).c_str(), static_cast<double>(b.size()) / synth::kRate,
                static_cast<double>(synth::PeakDb(b)), static_cast<double>(RmsDb(b)),
                static_cast<double>(synth::ShortTermLoudnessDb(b)), ok ? "" : "  WRITE FAILED");
    if (!ok) ++failures;
  }
  return failures == 0 ? 0 : 1;
}
