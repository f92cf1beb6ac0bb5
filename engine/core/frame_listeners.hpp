#pragma once
#include <functional>
#include <vector>

namespace engine {

class ErrorHook;

struct FrameEvent {
  double timeMs = 0;  // app clock at this frame
  long frame = 0;     // frame number from 1
};

// Per-frame listeners, by handle. A listener added during dispatch first runs
// on the next frame; one removed during dispatch does not run again, even later
// in the same dispatch.
class FrameListeners {
 public:
  explicit FrameListeners(ErrorHook& errors) : errors_(errors) {}
  using Fn = std::function<void(const FrameEvent&)>;
  int add(Fn fn);
  void remove(int id);
  bool has(int id) const;
  size_t size() const;
  void dispatch(const FrameEvent& e);

 private:
  struct Entry {
    int id;
    Fn fn;
    bool removed = false;
  };
  ErrorHook& errors_;
  std::vector<Entry> entries_;
  int nextId_ = 1;
  bool dispatching_ = false;
};

}  // namespace engine
