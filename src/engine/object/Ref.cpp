#include "engine/object/Ref.h"

namespace lurk {

ObjectRegistry& ObjectRegistry::Shared() {
  // Never destroyed: objects of worlds torn down at exit still unregister into it.
  static ObjectRegistry* registry = new ObjectRegistry();  // NOLINT(cppcoreguidelines-owning-memory)
  return *registry;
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
