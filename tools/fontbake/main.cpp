// lurk_fontbake: bakes the interface font's glyph atlas at build time, so the game reads it
// instead of baking it at every launch.
//
//   lurk_fontbake FONT.ttf OUT.font
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/ui/FontBake.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: lurk_fontbake FONT.ttf OUT.font\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "lurk_fontbake: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::vector<std::uint8_t> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  lurk::BakedFont font;
  std::string error;
  if (!lurk::BakeFont(ttf, 64.0f, font, error)) {
    std::fprintf(stderr, "lurk_fontbake: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  const std::vector<std::uint8_t> bytes = lurk::EncodeBakedFont(font);
  const std::string tmp = std::string(argv[2]) + ".tmp";
  std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out || std::rename(tmp.c_str(), argv[2]) != 0) {
    std::fprintf(stderr, "lurk_fontbake: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
