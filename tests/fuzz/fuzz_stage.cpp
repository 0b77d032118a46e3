// The stage loader on hostile templates: any text must be refused with a message naming the
// problem or give a stage root that can be taken down again, in a world that stays usable.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/app/World.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/gameplay/StageLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lurk;
  static World* world = [] {
    Log::SetConsole(false);
    WorldOptions options;
    options.headless = true;
    auto* w = new World(options);
    PhysicsWorld::Install(*w);
    return w;
  }();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const StageLoadResult loaded = StageLoader::LoadText(world->scene(), text, "fuzz");
  if (!loaded.ok()) {
    if (loaded.error.empty()) std::abort();
    return 0;
  }
  world->scene().Destroy(loaded.root);
  world->Step();
  return 0;
}
