#include "engine/object/Ref.h"

#include <memory>
#include <vector>

namespace lurk {

namespace {
// Never destroyed, so Refs read after static destruction still find their registry.
struct RegistryPool {
  std::vector<std::unique_ptr<ObjectRegistry>> all;
  std::vector<ObjectRegistry*> spare;
};
RegistryPool& Pool() {
  static RegistryPool* pool = new RegistryPool();
  return *pool;
}
}  // namespace

ObjectRegistry& ObjectRegistry::Acquire() {
  RegistryPool& pool = Pool();
  if (!pool.spare.empty()) {
    ObjectRegistry* r = pool.spare.back();
    pool.spare.pop_back();
    return *r;
  }
  pool.all.push_back(std::make_unique<ObjectRegistry>());
  return *pool.all.back();
}

void ObjectRegistry::Release(ObjectRegistry& registry) { Pool().spare.push_back(&registry); }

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
  if (++s.generation == 0) s.generation = 1;  // wrap past the "never live" value
  return {index, s.generation};
}

void ObjectRegistry::Unregister(Id id) {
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
