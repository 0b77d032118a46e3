// Box2D allocates through b2Alloc_Default / b2Free_Default, which the library calls through the
// dynamic linker (as it does its step timer), so the definitions below take the place of its own:
// every Box2D block then comes from one pool reserved when a physics world is made, and a world
// whose broad phase grows to a new peak in play takes no memory from the heap.
#include <box2d/b2_settings.h>

#include "engine/physics/BlockPool.h"

namespace lurk {

namespace {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
constexpr bool kPooled = true;
#else
constexpr bool kPooled = false;
#endif

// Never destroyed: a world destroyed during exit still gives its blocks back to a live pool.
BlockPool& Pool() {
  static BlockPool* pool = new BlockPool();  // NOLINT: deliberately outlives every static
  return *pool;
}

}  // namespace

namespace Box2dMemory {
void Reserve(std::size_t bytes) {
  if (kPooled) Pool().Reserve(bytes);
}
bool Pooled() { return kPooled; }
BlockPool::Stats Stats() { return Pool().stats(); }
}  // namespace Box2dMemory

}  // namespace lurk

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
void* b2Alloc_Default(int32 size) {
  return lurk::Pool().Allocate(size > 0 ? static_cast<std::size_t>(size) : 1);
}
void b2Free_Default(void* mem) { lurk::Pool().Free(mem); }
#endif
