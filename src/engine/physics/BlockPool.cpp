#include "engine/physics/BlockPool.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/log/Log.h"

namespace lurk {

namespace {

// Every block starts with this header; the caller's memory follows it, aligned to 16.
struct alignas(16) Header {
  std::uint32_t size;  // index of the block's size, or kFromHeap
  std::uint32_t check;
};
static_assert(sizeof(Header) == 16);

constexpr std::uint32_t kFromHeap = 0xffu;
constexpr std::uint32_t kCheck = 0x6c75726bu;
constexpr std::size_t kMinArena = std::size_t{256} << 10;

Header* HeaderOf(void* block) { return static_cast<Header*>(block) - 1; }

}  // namespace

void BlockPool::Reserve(std::size_t bytes) {
  const std::lock_guard<std::mutex> lock(mutex_);
  warned_ = false;
  const std::size_t unused = static_cast<std::size_t>(end_ - next_);
  if (unused + freeBytes_ >= bytes) return;
  const std::size_t size = std::max(bytes, kMinArena);
  // Value-initialised: the pages are written now, at load, rather than faulted in during play.
  arenas_.push_back(std::make_unique<std::byte[]>(size));
  next_ = arenas_.back().get();
  end_ = next_ + size;
  stats_.reserved += size;
}

void* BlockPool::Carve(int size) {
  const std::size_t need = sizeof(Header) + (kMinBlock << size);
  if (static_cast<std::size_t>(end_ - next_) < need) return nullptr;
  void* at = next_;
  next_ += need;
  return at;
}

void* BlockPool::Allocate(std::size_t size) {
  int index = 0;
  while (index < kSizes && (kMinBlock << index) < size) ++index;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    void* raw = nullptr;
    if (index < kSizes) {
      if (FreeBlock* f = free_[static_cast<std::size_t>(index)]; f != nullptr) {
        free_[static_cast<std::size_t>(index)] = f->next;
        freeBytes_ -= kMinBlock << index;
        raw = HeaderOf(f);
      } else {
        raw = Carve(index);
      }
    }
    if (raw != nullptr) {
      auto* h = static_cast<Header*>(raw);
      h->size = static_cast<std::uint32_t>(index);
      h->check = kCheck;
      stats_.inUse += kMinBlock << index;
      stats_.peak = std::max(stats_.peak, stats_.inUse);
      return h + 1;
    }
    ++stats_.fromHeap;
    if (!warned_) {
      warned_ = true;
      Log::Warningf("[Physics] The physics memory reserve is used up; {} bytes taken from the heap", size);
    }
  }
  if (size > SIZE_MAX - sizeof(Header)) throw std::bad_alloc();  // the header would wrap the size
  void* raw = std::malloc(sizeof(Header) + size);
  if (raw == nullptr) throw std::bad_alloc();
  auto* h = static_cast<Header*>(raw);
  h->size = kFromHeap;
  h->check = kCheck;
  return h + 1;
}

void BlockPool::Free(void* block) {
  if (block == nullptr) return;
  Header* h = HeaderOf(block);
  if (h->check != kCheck || (h->size >= static_cast<std::uint32_t>(kSizes) && h->size != kFromHeap)) {
    // Not a block of ours (or written over): leaking it is safer than corrupting a list.
    Log::Error("[Physics] A block not from the physics memory pool was freed into it");
    return;
  }
  if (h->size == kFromHeap) {
    std::free(h);
    return;
  }
  const std::lock_guard<std::mutex> lock(mutex_);
  h->check = 0;  // a second free of the same block is caught above
  const auto index = static_cast<std::size_t>(h->size);
  auto* f = static_cast<FreeBlock*>(block);
  f->next = free_[index];
  free_[index] = f;
  freeBytes_ += kMinBlock << index;
  stats_.inUse -= kMinBlock << index;
}

BlockPool::Stats BlockPool::stats() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return stats_;
}

}  // namespace lurk
