/*
 * Keeps per-frame callbacks in the order added and runs each through the error guard. Removal
 * during a dispatch only marks the entry, since erasing would shift the indexes the loop is using;
 * marked entries are skipped and erased at the end.
 */
#include "engine/core/frame_listeners.hpp"

#include <algorithm>

#include "engine/core/errors.hpp"

namespace engine {

int FrameListeners::add(Fn fn) {
  entries_.push_back({nextId_, std::move(fn)});
  return nextId_++;
}

void FrameListeners::remove(int id) {
  for (auto& e : entries_)
    if (e.id == id) e.removed = true;
  if (!dispatching_) std::erase_if(entries_, [](const Entry& e) { return e.removed; });
}

bool FrameListeners::has(int id) const {
  return std::any_of(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id && !e.removed; });
}

size_t FrameListeners::size() const {
  return static_cast<size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.removed; }));
}

void FrameListeners::dispatch(const FrameEvent& ev) {
  dispatching_ = true;
  size_t count = entries_.size();  // later additions wait for the next frame
  for (size_t i = 0; i < count; ++i) {
    if (entries_[i].removed) continue;
    // Growth may move the entries, so the call runs on a copy that stays valid.
    auto fn = entries_[i].fn;  // the vector may grow while it runs
    errors_.guard([&] { fn(ev); });
  }
  dispatching_ = false;
  std::erase_if(entries_, [](const Entry& e) { return e.removed; });
}

}  // namespace engine
