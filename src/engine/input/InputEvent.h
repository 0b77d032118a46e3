// A list of input listeners. Listeners added or removed while the event is being raised take effect
// from the next raise; raising allocates nothing.
#pragma once

#include <deque>
#include <functional>
#include <utility>

namespace lurk {

template <typename... Args>
class InputEvent {
 public:
  using Listener = std::function<void(Args...)>;

  int Add(Listener listener) {
    const int id = nextId_++;
    entries_.push_back({id, std::move(listener), raising_ > 0});
    return id;
  }
  void Remove(int id) {
    for (Entry& e : entries_) {
      if (e.id == id) e.removed = true;
    }
    if (raising_ == 0) Sweep();
  }
  void Raise(Args... args) {
    ++raising_;
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (!entries_[i].removed && !entries_[i].pending) entries_[i].fn(args...);
    }
    if (--raising_ == 0) Sweep();
  }
  std::size_t Count() const { return entries_.size(); }

 private:
  struct Entry {
    int id;
    Listener fn;
    bool pending;  // added during a raise
    bool removed = false;
  };
  void Sweep() {
    std::erase_if(entries_, [](const Entry& e) { return e.removed; });
    for (Entry& e : entries_) e.pending = false;
  }
  std::deque<Entry> entries_;  // adding never moves an entry that is being called
  int nextId_ = 1;
  int raising_ = 0;
};

}  // namespace lurk
