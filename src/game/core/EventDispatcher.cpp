#include "game/core/EventDispatcher.h"

#include <memory>

namespace lurk {

namespace {
EventDispatcher* g_instance = nullptr;

struct Holder {
  EventDispatcher bus;
};
}  // namespace

EventDispatcher& EventDispatcher::Instance() {
  static Holder holder;
  if (g_instance == nullptr) g_instance = &holder.bus;
  return holder.bus;
}

EventDispatcher* EventDispatcher::TryInstance() { return g_instance; }

EventDispatcher::~EventDispatcher() {
  if (g_instance == this) g_instance = nullptr;
}

EventDispatcher::Map* EventDispatcher::MapFor(DispatcherType eventType) {
  switch (eventType) {
    case DispatcherType::Early: return &_earlyListeners;
    case DispatcherType::Normal: return &_normalListeners;
    case DispatcherType::Late: return &_lateListeners;
  }
  return nullptr;
}

const EventDispatcher::Map* EventDispatcher::MapFor(DispatcherType eventType) const {
  return const_cast<EventDispatcher*>(this)->MapFor(eventType);
}

void EventDispatcher::RegisterListener(EventID eventID, const EventCallback& callback,
                                       DispatcherType eventType) {
  Map* map = MapFor(eventType);
  if (map == nullptr) return;
  (*map)[static_cast<std::int32_t>(eventID)].Add(callback);
}

void EventDispatcher::PostTo(Map& map, std::int32_t key, const Payload& param) {
  auto it = map.find(key);
  if (it == map.end()) return;
  // The list as it is now: listeners added or removed by these callbacks wait for the next post.
  const auto snapshot = it->second.Take();
  if (!snapshot || snapshot->empty()) {
    map.erase(it);
    return;
  }
  for (const EventCallback& callback : *snapshot) {
    if (callback.IsAlive()) callback(param);
  }
}

void EventDispatcher::PostEvent(EventID eventID, const Payload& param) {
  const auto key = static_cast<std::int32_t>(eventID);
  PostTo(_earlyListeners, key, param);
  PostTo(_normalListeners, key, param);
  PostTo(_lateListeners, key, param);
}

void EventDispatcher::RemoveListener(EventID eventID, const EventCallback& callback) {
  const auto key = static_cast<std::int32_t>(eventID);
  for (Map* map : {&_earlyListeners, &_normalListeners, &_lateListeners}) {
    auto it = map->find(key);
    if (it != map->end()) it->second.Remove(callback);
  }
}

void EventDispatcher::RemoveAllListenersOf(const void* target) {
  for (Map* map : {&_earlyListeners, &_normalListeners, &_lateListeners}) {
    for (auto& [id, list] : *map) list.RemoveAllOf(target);
  }
}

void EventDispatcher::ClearAllListener() {
  _earlyListeners.clear();
  _normalListeners.clear();
  _lateListeners.clear();
}

bool EventDispatcher::HasEntry(EventID eventID, DispatcherType eventType) const {
  const Map* map = MapFor(eventType);
  return map != nullptr && map->contains(static_cast<std::int32_t>(eventID));
}

std::size_t EventDispatcher::ListenerCount(EventID eventID, DispatcherType eventType) const {
  const Map* map = MapFor(eventType);
  if (map == nullptr) return 0;
  auto it = map->find(static_cast<std::int32_t>(eventID));
  return it == map->end() ? 0 : it->second.Count();
}

void RegisterListener(const Component* /*component*/, EventID eventID, const EventCallback& callback,
                      DispatcherType eventType) {
  EventDispatcher::Instance().RegisterListener(eventID, callback, eventType);
}

void PostEvent(const Component* /*component*/, EventID eventID, const Payload& param) {
  EventDispatcher::Instance().PostEvent(eventID, param);
}

void PostEvent(const Component* /*component*/, EventID eventID) {
  EventDispatcher::Instance().PostEvent(eventID, Payload{});
}

void RemoveListener(const Component* /*component*/, EventID eventID, const EventCallback& callback) {
  if (EventDispatcher* bus = EventDispatcher::TryInstance()) bus->RemoveListener(eventID, callback);
}

}  // namespace lurk
