// The event bus: gameplay objects, screens and analytics talk through it by event id without
// knowing each other. Listeners sit in three groups run in the order Early, Normal, Late; within a
// group they run in the order they registered. Each world has its own, made on first use and
// destroyed with the world after its scene (so a component's OnDestroy can still remove itself).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>

#include "game/core/CallbackList.h"
#include "game/core/DispatcherType.h"
#include "game/core/EventID.h"
#include "game/core/Payload.h"

namespace lurk {

class Component;
class World;

using EventCallback = Delegate<void(const Payload&)>;

class EventDispatcher {
 public:
  // The current world's bus, made on first use (without any world, a lone unit test of one class,
  // one detached bus stands in).
  static EventDispatcher& Instance();
  // The current world's bus if it exists (null before first use and once its world is going);
  // for listeners that stop listening.
  static EventDispatcher* TryInstance();
  // The same for a given world.
  static EventDispatcher& Of(World& world);
  static EventDispatcher* TryOf(World& world);

  // Adds the callback at the end of the id's list in the given group. A group other than Early,
  // Normal or Late registers nothing. No duplicate check: registered twice, called twice per post.
  void RegisterListener(EventID eventID, const EventCallback& callback,
                        DispatcherType eventType = DispatcherType::Normal);
  // Delivers `param` to the id's listeners, group by group. Each group's list is taken when that
  // group's turn comes, so changes made by an earlier group show in the later ones.
  void PostEvent(EventID eventID, const Payload& param = {});
  // Removes the last registered occurrence of the callback (same object and method) in every group.
  void RemoveListener(EventID eventID, const EventCallback& callback);
  // Addressed delivery, for events about one sender among many (each crew member's task progress,
  // every frame): a listener registered for (id, address) hears the posts addressed there and the
  // id's unaddressed posts; plain listeners of the id hear every post, addressed or not. So a post
  // reaches the one listener it concerns instead of every listener filtering it out. In each group
  // the plain listeners run first, then the addressed ones.
  void RegisterListenerFor(EventID eventID, const void* address, const EventCallback& callback,
                           DispatcherType eventType = DispatcherType::Normal);
  void PostEventTo(EventID eventID, const void* address, const Payload& param = {});
  void RemoveListenerFor(EventID eventID, const void* address, const EventCallback& callback);

  // Removes every registration bound to `target`, in every group and id (an owner being destroyed).
  void RemoveAllListenersOf(const void* target);
  void ClearAllListener();

  // For tests and diagnostics: whether the group holds an entry for the id (possibly with an empty
  // list), and how many callbacks that entry holds.
  bool HasEntry(EventID eventID, DispatcherType eventType) const;
  std::size_t ListenerCount(EventID eventID, DispatcherType eventType) const;

  EventDispatcher() = default;
  ~EventDispatcher();
  EventDispatcher(const EventDispatcher&) = delete;
  EventDispatcher& operator=(const EventDispatcher&) = delete;

 private:
  using List = CallbackList<void(const Payload&)>;
  using Map = std::unordered_map<std::int32_t, List>;
  struct Address {
    std::int32_t id;
    const void* address;
    bool operator==(const Address&) const = default;
  };
  struct AddressHash {
    std::size_t operator()(const Address& a) const {
      return std::hash<const void*>()(a.address) ^ (static_cast<std::size_t>(a.id) * 0x9E3779B97F4A7C15ull);
    }
  };
  using AddressedMap = std::unordered_map<Address, List, AddressHash>;
  // One group: plain listeners by id, addressed ones by (id, address), and how many addressed
  // entries each id has (an unaddressed post looks through them only when there are some).
  struct Group {
    Map plain;
    AddressedMap addressed;
    std::unordered_map<std::int32_t, int> addressedEntries;
  };
  Group* GroupFor(DispatcherType eventType);
  const Group* GroupFor(DispatcherType eventType) const;
  static void Call(const List::Snapshot& snapshot, const Payload& param);
  static void PostTo(Map& map, std::int32_t key, const Payload& param);
  static void PostToAddress(Group& group, const Address& key, const Payload& param);
  static void PostToEveryAddress(Group& group, std::int32_t key, const Payload& param);

  Group _earlyListeners;
  Group _normalListeners;
  Group _lateListeners;
};

// Shorthands called from a component: they go to the bus of the component's world (the current
// world's without a component).
void RegisterListener(const Component* component, EventID eventID, const EventCallback& callback,
                      DispatcherType eventType = DispatcherType::Normal);
void PostEvent(const Component* component, EventID eventID, const Payload& param);
void PostEvent(const Component* component, EventID eventID);
// Removes the listener if the bus exists (it is never created just to remove something).
void RemoveListener(const Component* component, EventID eventID, const EventCallback& callback);
// The addressed forms of the three above.
void RegisterListenerFor(const Component* component, EventID eventID, const void* address,
                         const EventCallback& callback, DispatcherType eventType = DispatcherType::Normal);
void PostEventTo(const Component* component, EventID eventID, const void* address, const Payload& param);
void RemoveListenerFor(const Component* component, EventID eventID, const void* address,
                       const EventCallback& callback);

}  // namespace lurk
