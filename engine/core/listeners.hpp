#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// The listeners of one kind of event (a download's progress...), by id. A
// listener added while the list notifies first hears the next event; one
// removed while it notifies hears nothing more, not even later in the same
// notification. Listeners run in the order they were added.
template <class Event>
class Listeners {
 public:
  using Fn = std::function<void(const Event&)>;

  // Adds a listener; returns its id (never 0).
  int add(Fn fn) {
    state_->entries.push_back({state_->nextId, std::move(fn), false});
    return state_->nextId++;
  }
  // Removes a listener; an unknown id is ignored.
  void remove(int id) { removeFrom(*state_, id); }
  // A call that removes listener `id`, harmless once the list is gone, for
  // owners that may outlive the list (a scene scope).
  std::function<void()> remover(int id) const {
    return [weak = std::weak_ptr<State>(state_), id] {
      if (auto s = weak.lock()) removeFrom(*s, id);
    };
  }
  // Listeners not removed.
  size_t size() const {
    return static_cast<size_t>(
        std::count_if(state_->entries.begin(), state_->entries.end(), [](const Entry& e) { return !e.removed; }));
  }
  // Calls every listener with `e`.
  void notify(const Event& e) {
    auto keep = state_;  // a listener may destroy the list's owner
    State& s = *keep;
    ++s.depth;
    size_t count = s.entries.size();  // later additions wait for the next event
    for (size_t i = 0; i < count; ++i) {
      if (s.entries[i].removed) continue;
      auto fn = s.entries[i].fn;  // the vector may grow while it runs
      fn(e);
    }
    if (--s.depth == 0) std::erase_if(s.entries, [](const Entry& en) { return en.removed; });
  }

 private:
  struct Entry {
    int id;
    Fn fn;
    bool removed;
  };
  struct State {
    std::vector<Entry> entries;
    int nextId = 1;
    int depth = 0;  // notifications running
  };
  static void removeFrom(State& s, int id) {
    for (auto& e : s.entries)
      if (e.id == id) e.removed = true;
    if (s.depth == 0) std::erase_if(s.entries, [](const Entry& en) { return en.removed; });
  }
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace engine
