// Every benchmark program measures the game as it ships: with the sounds, music, icon atlas and
// font the build makes. They live in the build's assets folder, not next to the bench programs,
// so the programs point the resource roots there before main() runs, and refuse to run when the
// generated assets are missing (a figure measured without them is a figure of another program).
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace lurk::bench {
namespace {

bool HaveBuiltAssets(const std::filesystem::path& folder) {
  const char* const needed[] = {"Sounds/sfx_click.wav",
                                "tracks/menu.ogg",
                                "ui/atlas.png",
                                "ui/atlas.json",
                                "ui/atlas.bin",
                                "fonts/DejaVuSans-Bold.ttf",
                                "fonts/DejaVuSans-Bold.font"};
  for (const char* file : needed) {
    if (!std::filesystem::is_regular_file(folder / file)) {
      std::fprintf(stderr, "bench: the built asset %s is missing from %s; build the release preset first\n",
                   file, folder.string().c_str());
      return false;
    }
  }
  return true;
}

const bool kAssetsReady = [] {
  // An explicit folder wins (to measure another build's assets); otherwise the build's own.
  const char* given = std::getenv("LURK_BUILD_ASSETS_DIR");
  const std::filesystem::path folder =
      given != nullptr && *given != '\0' ? given : LURK_BENCH_BUILD_ASSETS_DIR;
  if (!HaveBuiltAssets(folder)) std::exit(1);
  setenv("LURK_BUILD_ASSETS_DIR", folder.string().c_str(), 1);
  if (std::getenv("LURK_ASSETS_DIR") == nullptr) setenv("LURK_ASSETS_DIR", LURK_BENCH_SOURCE_ASSETS_DIR, 1);
  return true;
}();

}  // namespace
}  // namespace lurk::bench
