/*
 * Delivers events to listeners in three priority groups, each holding plain lists keyed by event
 * id and addressed lists keyed by id and address. An unaddressed post reaches the plain listeners
 * and those of every address, while an addressed post reaches the plain ones and those of that
 * address only. Callbacks run from list snapshots, so they may register or remove listeners during
 * a post. Removal leaves empty lists behind, and a later post erases them. The free functions at
 * the end choose the bus from a component's world, or from the current world when the component is
 * null.
 */
#include "game/core/EventDispatcher.h"

#include <memory>
#include <vector>

#include "engine/app/World.h"
#include "engine/object/Component.h"

namespace lurk {

namespace {
// The bus of code that runs without any world, once made; cleared when it goes at exit.
EventDispatcher* g_detached = nullptr;

struct Holder {
  EventDispatcher bus;
};

EventDispatcher& BusOf(const Component* component) {
  return component != nullptr ? EventDispatcher::Of(component->world()) : EventDispatcher::Instance();
}
EventDispatcher* TryBusOf(const Component* component) {
  return component != nullptr ? EventDispatcher::TryOf(component->world()) : EventDispatcher::TryInstance();
}
}  // namespace

// A current world takes precedence over the detached bus. Listeners registered while no world
// existed are therefore not reached by posts made through a world's bus.
EventDispatcher& EventDispatcher::Instance() {
  if (World* world = World::CurrentOnAnyThread()) return Of(*world);
  static Holder holder;
  // Recording the address lets TryInstance find the detached bus without creating it.
  if (g_detached == nullptr) g_detached = &holder.bus;
  return holder.bus;
}

EventDispatcher* EventDispatcher::TryInstance() {
  if (World* world = World::CurrentOnAnyThread()) return TryOf(*world);
  return g_detached;
}

EventDispatcher& EventDispatcher::Of(World& world) { return world.Local<EventDispatcher>(); }

EventDispatcher* EventDispatcher::TryOf(World& world) { return world.FindLocal<EventDispatcher>(); }

// Buses owned by worlds run this destructor too, so the pointer is cleared only when the detached
// bus itself goes.
EventDispatcher::~EventDispatcher() {
  if (g_detached == this) g_detached = nullptr;
}

EventDispatcher::Group* EventDispatcher::GroupFor(DispatcherType eventType) {
  switch (eventType) {
    case DispatcherType::Early: return &_earlyListeners;
    case DispatcherType::Normal: return &_normalListeners;
    case DispatcherType::Late: return &_lateListeners;
  }
  // Reached only by a number cast to the enum that matches no group; callers check for null.
  return nullptr;
}

const EventDispatcher::Group* EventDispatcher::GroupFor(DispatcherType eventType) const {
  return const_cast<EventDispatcher*>(this)->GroupFor(eventType);
}

void EventDispatcher::RegisterListener(EventID eventID, const EventCallback& callback,
                                       DispatcherType eventType) {
  Group* group = GroupFor(eventType);
  if (group == nullptr) return;
  // The first registration of an id creates its list. Add does not look for duplicates, so
  // registering a callback twice makes it run twice per post.
  group->plain[static_cast<std::int32_t>(eventID)].Add(callback);
}

void EventDispatcher::RegisterListenerFor(EventID eventID, const void* address, const EventCallback& callback,
                                          DispatcherType eventType) {
  Group* group = GroupFor(eventType);
  if (group == nullptr) return;
  const auto id = static_cast<std::int32_t>(eventID);
  auto [it, added] = group->addressed.try_emplace(Address{id, address});
  // Counts addresses, not listeners: two listeners on one address and one on another give 2 for
  // the id.
  if (added) ++group->addressedEntries[id];
  it->second.Add(callback);
}

void EventDispatcher::Call(const List::Snapshot& snapshot, const Payload& param) {
  for (const EventCallback& callback : *snapshot) {
    // Checked just before each call, so a listener whose owner was destroyed by an earlier
    // callback of the same post is skipped.
    if (callback.IsAlive()) callback(param);
  }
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
  // `it` must not be used from here on, because a callback may register listeners or clear the bus
  // and so change the map.
  Call(snapshot, param);
}

void EventDispatcher::PostToAddress(Group& group, const Address& key, const Payload& param) {
  auto it = group.addressed.find(key);
  if (it == group.addressed.end()) return;
  const auto snapshot = it->second.Take();
  if (!snapshot || snapshot->empty()) {
    group.addressed.erase(it);
    // Goes together with the erase above, so that the count stays equal to the number of addressed
    // entries for this id. The last one takes the counter with it.
    if (--group.addressedEntries[key.id] <= 0) group.addressedEntries.erase(key.id);
    return;
  }
  Call(snapshot, param);
}

// An unaddressed post of an id that also has addressed listeners: every one of them hears it
// (their lists taken before any of them runs).
void EventDispatcher::PostToEveryAddress(Group& group, std::int32_t key, const Payload& param) {
  // The counter spares ids without addressed listeners the scan below, which walks the entries of
  // every id in the group.
  const auto count = group.addressedEntries.find(key);
  if (count == group.addressedEntries.end()) return;
  // Gathered before any call because a callback that registers or clears would change the map
  // while it is being iterated.
  std::vector<List::Snapshot> snapshots;
  snapshots.reserve(static_cast<std::size_t>(count->second));
  for (auto& [address, list] : group.addressed) {
    if (address.id != key) continue;
    if (auto snapshot = list.Take(); snapshot && !snapshot->empty()) snapshots.push_back(std::move(snapshot));
  }
  for (const auto& snapshot : snapshots) Call(snapshot, param);
}

void EventDispatcher::PostEvent(EventID eventID, const Payload& param) {
  const auto key = static_cast<std::int32_t>(eventID);
  // Each group finishes before the next one starts, and within a group the plain listeners run
  // first. Lists are looked up only when their group's turn comes, so a Normal listener added by
  // an Early callback already hears this same post.
  for (Group* group : {&_earlyListeners, &_normalListeners, &_lateListeners}) {
    PostTo(group->plain, key, param);
    PostToEveryAddress(*group, key, param);
  }
}

void EventDispatcher::PostEventTo(EventID eventID, const void* address, const Payload& param) {
  const Address key{static_cast<std::int32_t>(eventID), address};
  for (Group* group : {&_earlyListeners, &_normalListeners, &_lateListeners}) {
    PostTo(group->plain, key.id, param);
    PostToAddress(*group, key, param);
  }
}

// The caller names no priority, so all three groups are searched and each loses at most one
// occurrence. A callback registered as both Early and Late is removed from both.
void EventDispatcher::RemoveListener(EventID eventID, const EventCallback& callback) {
  const auto key = static_cast<std::int32_t>(eventID);
  for (Group* group : {&_earlyListeners, &_normalListeners, &_lateListeners}) {
    auto it = group->plain.find(key);
    if (it != group->plain.end()) it->second.Remove(callback);
  }
}

void EventDispatcher::RemoveListenerFor(EventID eventID, const void* address, const EventCallback& callback) {
  const Address key{static_cast<std::int32_t>(eventID), address};
  for (Group* group : {&_earlyListeners, &_normalListeners, &_lateListeners}) {
    auto it = group->addressed.find(key);
    // The entry stays even when its list becomes empty, so addressedEntries is rightly left alone;
    // PostToAddress lowers it when it erases the entry.
    if (it != group->addressed.end()) it->second.Remove(callback);
  }
}

// Matches the object a callback is bound to, not the address it listens on. A null target removes
// nothing.
void EventDispatcher::RemoveAllListenersOf(const void* target) {
  for (Group* group : {&_earlyListeners, &_normalListeners, &_lateListeners}) {
    for (auto& [id, list] : group->plain) list.RemoveAllOf(target);
    for (auto& [address, list] : group->addressed) list.RemoveAllOf(target);
  }
}

// A post in progress still finishes the snapshots it has already taken. The counters must be
// emptied along with the addressed lists they describe.
void EventDispatcher::ClearAllListener() {
  for (Group* group : {&_earlyListeners, &_normalListeners, &_lateListeners}) {
    group->plain.clear();
    group->addressed.clear();
    group->addressedEntries.clear();
  }
}

// Tells whether a plain list exists, not whether anyone listens: after the last removal it stays
// true until a post of that id erases the empty list. Addressed listeners are not considered.
bool EventDispatcher::HasEntry(EventID eventID, DispatcherType eventType) const {
  const Group* group = GroupFor(eventType);
  return group != nullptr && group->plain.contains(static_cast<std::int32_t>(eventID));
}

std::size_t EventDispatcher::ListenerCount(EventID eventID, DispatcherType eventType) const {
  const Group* group = GroupFor(eventType);
  if (group == nullptr) return 0;
  auto it = group->plain.find(static_cast<std::int32_t>(eventID));
  // Listeners whose owner is gone still count until the list is rebuilt without them. Addressed
  // listeners are left out here too.
  return it == group->plain.end() ? 0 : it->second.Count();
}

void RegisterListener(const Component* component, EventID eventID, const EventCallback& callback,
                      DispatcherType eventType) {
  BusOf(component).RegisterListener(eventID, callback, eventType);
}

void PostEvent(const Component* component, EventID eventID, const Payload& param) {
  BusOf(component).PostEvent(eventID, param);
}

void PostEvent(const Component* component, EventID eventID) {
  BusOf(component).PostEvent(eventID, Payload{});
}

void RemoveListener(const Component* component, EventID eventID, const EventCallback& callback) {
  // Removal uses the lookup that may return null: without a bus there is nothing to remove, and an
  // owner cleaning up late does not bring one into being.
  if (EventDispatcher* bus = TryBusOf(component)) bus->RemoveListener(eventID, callback);
}

void RegisterListenerFor(const Component* component, EventID eventID, const void* address,
                         const EventCallback& callback, DispatcherType eventType) {
  BusOf(component).RegisterListenerFor(eventID, address, callback, eventType);
}

void PostEventTo(const Component* component, EventID eventID, const void* address, const Payload& param) {
  BusOf(component).PostEventTo(eventID, address, param);
}

void RemoveListenerFor(const Component* component, EventID eventID, const void* address,
                       const EventCallback& callback) {
  if (EventDispatcher* bus = TryBusOf(component)) bus->RemoveListenerFor(eventID, address, callback);
}

}  // namespace lurk
