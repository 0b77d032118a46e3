// The process-wide event bus: gameplay objects, screens and analytics talk through it by event id
// without knowing each other. Listeners sit in three groups run in the order Early, Normal, Late;
// within a group they run in the order they registered. Created on first use, kept for the run.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "game/core/CallbackList.h"
#include "game/core/DispatcherType.h"
#include "game/core/EventID.h"
#include "game/core/Payload.h"

namespace lurk {

class Component;

using EventCallback = Delegate<void(const Payload&)>;

class EventDispatcher {
 public:
  // The bus, created on first use.
  static EventDispatcher& Instance();
  // The bus if it exists (null before first use and after shutdown); for listeners that stop listening.
  static EventDispatcher* TryInstance();

  // Adds the callback at the end of the id's list in the given group. A group other than Early,
  // Normal or Late registers nothing. No duplicate check: registered twice, called twice per post.
  void RegisterListener(EventID eventID, const EventCallback& callback,
                        DispatcherType eventType = DispatcherType::Normal);
  // Delivers `param` to the id's listeners, group by group. Each group's list is taken when that
  // group's turn comes, so changes made by an earlier group show in the later ones.
  void PostEvent(EventID eventID, const Payload& param = {});
  // Removes the last registered occurrence of the callback (same object and method) in every group.
  void RemoveListener(EventID eventID, const EventCallback& callback);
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
  using Map = std::unordered_map<std::int32_t, CallbackList<void(const Payload&)>>;
  Map* MapFor(DispatcherType eventType);
  const Map* MapFor(DispatcherType eventType) const;
  static void PostTo(Map& map, std::int32_t key, const Payload& param);

  Map _earlyListeners;
  Map _normalListeners;
  Map _lateListeners;
};

// Shorthands called from a component; the component itself is not used, they go to the one bus.
void RegisterListener(const Component* component, EventID eventID, const EventCallback& callback,
                      DispatcherType eventType = DispatcherType::Normal);
void PostEvent(const Component* component, EventID eventID, const Payload& param);
void PostEvent(const Component* component, EventID eventID);
// Removes the listener if the bus exists (it is never created just to remove something).
void RemoveListener(const Component* component, EventID eventID, const EventCallback& callback);

}  // namespace lurk
