// Box2D allocates through b2Alloc_Default / b2Free_Default, which the library calls through the
// dynamic linker (as it does its step timer), so the definitions below take the place of its own:
// every Box2D block then comes from one pool reserved when a physics world is made, and a world
// whose broad phase grows to a new peak in play takes no memory from the heap.
#include <box2d/b2_settings.h>

#include "engine/physics/BlockPool.h"

namespace lurk {

namespace {

// Under the address sanitizer Box2D keeps the heap, so the sanitizer still sees each of its blocks
// (gcc says so with __SANITIZE_ADDRESS__, clang only through __has_feature).
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LURK_BOX2D_ON_HEAP 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__EMSCRIPTEN__) || !defined(__linux__)
#define LURK_BOX2D_ON_HEAP 1
#endif

#if defined(LURK_BOX2D_ON_HEAP)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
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

#if !defined(LURK_BOX2D_ON_HEAP)
void* b2Alloc_Default(int32 size) {
  return lurk::Pool().Allocate(size > 0 ? static_cast<std::size_t>(size) : 1);
}
void b2Free_Default(void* mem) { lurk::Pool().Free(mem); }
#endif
