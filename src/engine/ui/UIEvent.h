// The listener list of a UI control (a button's click, a toggle's or slider's change). Listeners
// are added (the returned id removes that one again), all removed, or replaced by one. Calling
// works on a copy, so a listener may change the list while it runs.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace lurk {

template <typename... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;
  using ListenerId = std::uint32_t;

  ListenerId AddListener(Listener fn) {
    const ListenerId id = nextId_++;
    listeners_.push_back({id, std::move(fn)});
    return id;
  }
  bool RemoveListener(ListenerId id) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
      if (it->first == id) {
        listeners_.erase(it);
        return true;
      }
    }
    return false;
  }
  void RemoveAllListeners() { listeners_.clear(); }
  // Drops every listener and keeps only this one.
  ListenerId SetListener(Listener fn) {
    RemoveAllListeners();
    return AddListener(std::move(fn));
  }
  std::size_t Count() const { return listeners_.size(); }

  void Invoke(Args... args) const {
    if (listeners_.empty()) return;
    const auto copy = listeners_;
    for (const auto& entry : copy) {
      if (entry.second) entry.second(args...);
    }
  }

 private:
  std::vector<std::pair<ListenerId, Listener>> listeners_;
  ListenerId nextId_ = 1;
};

}  // namespace lurk
