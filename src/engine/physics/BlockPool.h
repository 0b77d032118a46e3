// Memory handed out in blocks of power-of-two sizes from arenas reserved up front, so a library
// that grows its buffers while the game plays (Box2D's broad-phase move and pair buffers, its
// block allocator's chunks) takes no memory from the heap then. A freed block goes back to the
// list of its size and serves the next request of that size. A request the reserve cannot serve
// comes from the heap, with one log line until the next Reserve. Safe to use from any thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace lurk {

class BlockPool {
 public:
  struct Stats {
    std::size_t reserved = 0;    // bytes of every arena
    std::size_t inUse = 0;       // bytes of the blocks handed out and not yet freed (sizes rounded up)
    std::size_t peak = 0;        // the most inUse has been
    std::uint64_t fromHeap = 0;  // requests served by the heap because the reserve had no room
  };

  // The biggest block served from the arenas; bigger requests always go to the heap.
  static constexpr std::size_t kMaxBlock = std::size_t{1} << 21;

  BlockPool() = default;
  BlockPool(const BlockPool&) = delete;
  BlockPool& operator=(const BlockPool&) = delete;

  // Makes sure at least `bytes` more can be handed out without the heap (free blocks of any size
  // count), adding an arena when not. The arena's pages are touched here, not on first use.
  void Reserve(std::size_t bytes);

  // At least `size` bytes aligned to 16; never null (the heap's failure throws std::bad_alloc).
  void* Allocate(std::size_t size);
  // Takes back a block from Allocate of this pool; null is ignored.
  void Free(void* block);

  Stats stats() const;

 private:
  static constexpr std::size_t kMinBlock = 64;
  static constexpr int kSizes = 16;  // 64 B .. 2 MiB
  static_assert((kMinBlock << (kSizes - 1)) == kMaxBlock);

  struct FreeBlock {
    FreeBlock* next;
  };

  void* Carve(int size);  // from the current arena's unused end, or null

  mutable std::mutex mutex_;
  std::vector<std::unique_ptr<std::byte[]>> arenas_;
  std::byte* next_ = nullptr;  // the unused end of the newest arena
  std::byte* end_ = nullptr;
  std::array<FreeBlock*, kSizes> free_{};
  std::size_t freeBytes_ = 0;  // in the free lists
  Stats stats_;
  bool warned_ = false;
};

// Box2D's allocations, served by one process-wide pool where the platform lets the game take the
// place of the library's allocator (Linux); elsewhere Box2D keeps the heap and these do nothing.
namespace Box2dMemory {
// Called when a physics world is made, before the stage's bodies: room for a crowded stage.
void Reserve(std::size_t bytes);
// True when Box2D's allocations go through the pool.
bool Pooled();
BlockPool::Stats Stats();
}  // namespace Box2dMemory

}  // namespace lurk
