#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/input/events.hpp"
#include "engine/runtime.hpp"
#include "state/global_state.hpp"
#include "ui/buttons.hpp"

namespace zorpi {

// Whoever lets the child drag a counter (the main menu) implements this: the
// counter and the touch that lifted it are handed over, and the manager moves
// the counter with the finger from then on.
class CounterDragManager {
 public:
  virtual ~CounterDragManager() = default;
  virtual void drag(const engine::ObjectPtr& counter, const engine::TouchEvent& e) = 0;
};

// A reference box for placeScores: its centre y and its height.
struct ReferenceBox {
  double y = 0, height = 0;
  static ReferenceBox of(const engine::DisplayObject& o);
};

// The two points counters (the glass ball of turning marbles with the fantasy
// number, the magic-ink icon with its number) and the layout helper that
// lines objects up at the top of the screen or of a box.
class PointsCounters {
 public:
  PointsCounters(engine::Runtime& rt, GlobalState& state, ButtonKit& buttons)
      : rt_(rt), state_(state), buttons_(buttons) {}
  ~PointsCounters();
  PointsCounters(const PointsCounters&) = delete;
  PointsCounters& operator=(const PointsCounters&) = delete;

  struct Pair {
    engine::GroupPtr fantasy, magicInk;
  };
  // The caller inserts and places the two groups. Only with a drag manager can
  // the counters be dragged.
  Pair buildScores(double fantasy, double magicInk, CounterDragManager* drag = nullptr);

  // b centred across the screen with its top 8 units below the box's top edge
  // ("centerMagic" and "centerFantasy" act alike).
  void placeScores(std::string_view mode, engine::DisplayObject& b, std::optional<ReferenceBox> box = std::nullopt);
  // a left and b right of the screen centre, at the top of the box.
  void placeScores(engine::DisplayObject& a, engine::DisplayObject& b, std::optional<ReferenceBox> box = std::nullopt);

  // The number shown by a counter: its last child's text.
  static std::string numberText(double v);

  static constexpr double kDragHoldMs = 400;

 private:
  void turnBack();
  void turnFront();
  // One turn of a marble layer by `degrees` over `timeMs`, after which the
  // background shows at `endAlpha`; a layer that is gone stops its timer.
  void turnMarbles(const std::weak_ptr<engine::DisplayObject>& layer, engine::TimerHandle& timer, double timeMs,
                   double degrees, double endAlpha);
  bool counterTouch(const engine::ObjectPtr& counter, engine::TouchEvent& e, CounterDragManager* drag);

  engine::Runtime& rt_;
  GlobalState& state_;
  ButtonKit& buttons_;
  // The marbles of the most recently built fantasy counter and their timers.
  std::weak_ptr<engine::DisplayObject> backMarbles_, frontMarbles_, background_;
  engine::TimerHandle fantasyScoreTimerA_, fantasyScoreTimerB_;
};

}  // namespace zorpi
