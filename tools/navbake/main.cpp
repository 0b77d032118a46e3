// lurk_navbake: makes each stage's navigation mesh at build time, so a stage start reads it
// instead of voxelising the stage. The stage is loaded as the game loads it and its surface baked
// with the game's own build code; the file carries the key the game checks it against.
//
//   lurk_navbake OUT_DIR STAGE.json...   (writes OUT_DIR/<id>.nav.bytes per stage)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/World.h"
#include "engine/log/Log.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/gameplay/GameLayers.h"
#include "game/gameplay/StageLoader.h"

namespace {

bool WriteAtomically(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  const std::filesystem::path tmp = path.string() + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  return !ec;
}

// 0 written, 1 failed; a stage without floors has no mesh to make and is skipped.
int BakeStage(const std::filesystem::path& outDir, const std::string& stagePath) {
  lurk::WorldOptions options;
  options.headless = true;
  lurk::World world(options);
  lurk::GameLayers::Name(lurk::PhysicsWorld::Install(world).layers());
  lurk::NavMeshWorld::Install(world);
  const lurk::StageLoadResult loaded = lurk::StageLoader::LoadFile(world.scene(), stagePath);
  if (!loaded.ok()) {
    std::fprintf(stderr, "lurk_navbake: %s\n", loaded.error.c_str());
    return 1;
  }
  const lurk::NavMeshSurface* surface = loaded.root->GetComponentInChildren<lurk::NavMeshSurface>();
  if (surface == nullptr) return 0;
  const std::vector<std::uint8_t> bytes = surface->Bake();
  if (bytes.empty()) {
    std::fprintf(stderr, "lurk_navbake: %s: no navigation mesh could be built\n", stagePath.c_str());
    return 1;
  }
  // The id's file name without the folder: the output folder is the build's stages folder.
  const std::string id = lurk::StageLoader::BakedNavMeshId(loaded.root->name);
  const std::filesystem::path file = outDir / (std::filesystem::path(id).filename().string() + ".bytes");
  if (!WriteAtomically(file, bytes)) {
    std::fprintf(stderr, "lurk_navbake: cannot write %s\n", file.string().c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: lurk_navbake OUT_DIR STAGE.json...\n");
    return 2;
  }
  lurk::Log::SetLevel(lurk::LogLevel::Error);
  const std::filesystem::path outDir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(outDir, ec);
  int failed = 0;
  for (int i = 2; i < argc; ++i) failed += BakeStage(outDir, argv[i]);
  return failed == 0 ? 0 : 1;
}
