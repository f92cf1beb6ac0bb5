#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/display/display_object.hpp"
#include "engine/input/events.hpp"

namespace engine {

class Runtime;

struct DragEvent {
  DisplayObject* target = nullptr;   // the drop target the event is about
  DisplayObject* dragged = nullptr;  // what moves with the finger
  DisplayObject* source = nullptr;   // what the drag was started for (the dragged object, or the proxy's owner)
  double x = 0, y = 0;               // the finger
};

struct DropHandlers {
  std::function<void(DragEvent&)> onStart;  // every target, when a drag starts
  std::function<bool(DragEvent&)> onEnter;  // return true to accept a drop
  std::function<void(DragEvent&)> onExit;
  std::function<void(DragEvent&)> onDrop;  // only on a target that accepted
  std::function<void(DragEvent&)> onStop;  // every target, when the drag ends
};

struct DragOptions {
  double alpha = 1.0;
  // Where the dragged thing sits from the finger.
  double offsetX = 0, offsetY = 0;
};

// Drags with a finger onto drop targets. A drag moves either an object itself
// (it goes back to where it stood when the drag ends) or a picture made for the
// drag (removed at the end; one dropped on no target slides back first). The
// target under the finger is the first registered one, still on screen, whose
// screen bounds hold the finger.
class DragDropManager {
 public:
  explicit DragDropManager(Runtime& rt) : rt_(rt) {}
  ~DragDropManager();
  DragDropManager(const DragDropManager&) = delete;
  DragDropManager& operator=(const DragDropManager&) = delete;

  void addTarget(const ObjectPtr& target, DropHandlers handlers);
  void removeTarget(const DisplayObject* target);
  void clearTargets();
  size_t targetCount() const { return targets_.size(); }

  // Starts a drag of obj itself with the touch e (any phase; usually "began" or "moved").
  bool dragObject(const ObjectPtr& obj, const TouchEvent& e, DragOptions opts = {});
  // Starts a drag of proxy, a picture made for it; the manager owns it from now on.
  bool dragProxy(const ObjectPtr& proxy, const TouchEvent& e, DragOptions opts = {}, DisplayObject* source = nullptr);
  bool isDragging() const { return active_ != nullptr; }
  DisplayObject* dragged() const;
  DisplayObject* targetUnderFinger() const;

 private:
  struct Target {
    std::weak_ptr<DisplayObject> obj;
    DropHandlers handlers;
  };
  struct Drag {
    ObjectPtr dragged;
    DisplayObject* source = nullptr;
    bool proxy = false;
    long touchId = 0;
    double homeX = 0, homeY = 0, homeAlpha = 1;
    DragOptions opts;
    ObjectPtr catcher;  // takes every event of the touch while dragging
    std::weak_ptr<DisplayObject> over;
    bool accepted = false;
  };

  bool start(const ObjectPtr& obj, const TouchEvent& e, DragOptions opts, bool proxy, DisplayObject* source);
  bool onTouch(TouchEvent& e);
  void follow(double x, double y);
  void finish(double x, double y, bool allowDrop);
  DisplayObject* hit(double x, double y) const;
  Target* find(const DisplayObject* o);
  DragEvent event(DisplayObject* target, double x, double y) const;
  // Moves the dragged object to content point (x, y) in its parent's frame.
  void placeAt(DisplayObject& o, double x, double y) const;

  Runtime& rt_;
  std::vector<Target> targets_;
  std::unique_ptr<Drag> active_;
};

}  // namespace engine
