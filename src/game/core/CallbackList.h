// An ordered list of delegates that is never changed in place: adding or removing makes a new list.
// Whoever calls the listeners takes the list as it is at that moment, so a listener that adds or
// removes listeners while being called changes nothing for the call that is running, only for the
// next one. Used for the game-state listeners and for each event id of the bus.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "game/core/Delegate.h"

namespace lurk {

template <typename Signature>
class CallbackList {
 public:
  using Callback = Delegate<Signature>;
  using List = std::vector<Callback>;
  using Snapshot = std::shared_ptr<const List>;

  // Appends; no duplicate check, so a callback added twice is called twice.
  void Add(const Callback& callback) {
    auto next = std::make_shared<List>();
    next->reserve(Count() + 1);
    if (list_) {
      for (const Callback& c : *list_) {
        if (c.IsAlive()) next->push_back(c);  // drop listeners whose owner is gone
      }
    }
    next->push_back(callback);
    list_ = std::move(next);
  }

  // Removes the last added occurrence of the callback (same target and method); absent: no change.
  void Remove(const Callback& callback) {
    if (!list_) return;
    for (auto i = list_->size(); i-- > 0;) {
      if ((*list_)[i] == callback) {
        auto next = std::make_shared<List>(*list_);
        next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
        list_ = std::move(next);
        return;
      }
    }
  }

  // Removes every callback bound to `target` (an owner cleaning up after itself).
  void RemoveAllOf(const void* target) {
    if (!list_ || target == nullptr) return;
    auto next = std::make_shared<List>();
    for (const Callback& c : *list_) {
      if (c.Target() != target) next->push_back(c);
    }
    if (next->size() != list_->size()) list_ = std::move(next);
  }

  void Clear() { list_.reset(); }
  bool Empty() const { return !list_ || list_->empty(); }
  std::size_t Count() const { return list_ ? list_->size() : 0; }

  // The list as it is now; stays valid and unchanged whatever happens to this CallbackList.
  Snapshot Take() const { return list_; }

  // Calls every listener of the current list in order. An error raised by a listener propagates
  // and the listeners after it are not called.
  template <typename... A>
  void Invoke(A&&... args) const {
    const Snapshot snapshot = list_;
    if (!snapshot) return;
    for (const Callback& c : *snapshot) {
      if (c.IsAlive()) c(args...);
    }
  }

  CallbackList& operator+=(const Callback& callback) {
    Add(callback);
    return *this;
  }
  CallbackList& operator-=(const Callback& callback) {
    Remove(callback);
    return *this;
  }

 private:
  Snapshot list_;
};

}  // namespace lurk
