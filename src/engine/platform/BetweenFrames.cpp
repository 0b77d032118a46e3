#include "engine/platform/BetweenFrames.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace lurk {
namespace {

struct Work {
  BetweenFrames::Id id = 0;
  std::function<void()> run;
};

struct Registry {
  std::vector<Work> items;
  BetweenFrames::Id nextId = 1;
  int running = 0;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

BetweenFrames::Id BetweenFrames::Add(std::function<void()> work) {
  Registry& r = TheRegistry();
  const Id id = r.nextId++;
  r.items.push_back({id, std::move(work)});
  return id;
}

void BetweenFrames::Remove(Id id) {
  Registry& r = TheRegistry();
  for (Work& w : r.items) {
    if (w.id == id) w.id = 0;  // dropped after the current pass
  }
  if (r.running == 0) std::erase_if(r.items, [](const Work& w) { return w.id == 0; });
}

void BetweenFrames::RunAll() {
  Registry& r = TheRegistry();
  ++r.running;
  // Work added during the pass waits for the next one.
  const std::size_t count = r.items.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (r.items[i].id == 0) continue;
    std::function<void()> run = r.items[i].run;  // the item may go while it runs
    run();
  }
  --r.running;
  if (r.running == 0) std::erase_if(r.items, [](const Work& w) { return w.id == 0; });
}

}  // namespace lurk
