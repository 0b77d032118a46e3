/*
 * Backs weak references with a slot table in which each slot carries a generation number.
 * Registering takes a freed slot before growing the table, and unregistering raises the generation
 * so ids given out earlier stop matching. Objects leave the table in their destructor.
 */
#include "engine/object/Ref.h"

#include <algorithm>

namespace lurk {

namespace {
// The registries that exist now; a handful at most (one per World).
std::vector<ObjectRegistry*>& LiveRegistries() {
  static std::vector<ObjectRegistry*> live;
  return live;
}
std::uint64_t gNextRegistrySerial = 1;
}  // namespace

ObjectRegistry::ObjectRegistry() : serial_(gNextRegistrySerial++) { LiveRegistries().push_back(this); }

ObjectRegistry::~ObjectRegistry() { std::erase(LiveRegistries(), this); }

ObjectRegistry* ObjectRegistry::FindLive(std::uint64_t serial) {
  for (ObjectRegistry* r : LiveRegistries()) {
    if (r->serial_ == serial) return r;
  }
  return nullptr;
}

ObjectRegistry::Id ObjectRegistry::Register(Object* object) {
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back({});
  }
  Slot& s = slots_[index];
  s.object = object;
  // A fresh slot goes from 0 to 1, unregistering makes it 2 and reuse 3, so an id holding 1 stays
  // stale.
  if (++s.generation == 0) s.generation = 1;  // wrap past the "never live" value
  return {index, s.generation};
}

void ObjectRegistry::Unregister(Id id) {
  // A repeated or stale call stops here; otherwise the index would be on the free list twice and
  // go to two objects.
  if (id.index >= slots_.size() || slots_[id.index].generation != id.generation) return;
  Slot& s = slots_[id.index];
  s.object = nullptr;
  if (++s.generation == 0) s.generation = 1;  // every old Ref now misses
  free_.push_back(id.index);
}

Object::~Object() { UnregisterSelf(); }

void Object::RegisterIn(ObjectRegistry& registry) {
  UnregisterSelf();
  registry_ = &registry;
  id_ = registry.Register(this);
}

void Object::UnregisterSelf() {
  if (registry_ != nullptr) {
    registry_->Unregister(id_);
    registry_ = nullptr;
    id_ = {};
  }
}

}  // namespace lurk
