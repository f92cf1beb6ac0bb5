/*
 * Builds the two points counters, keeps the marbles of the fantasy one turning, and positions
 * objects along the top of a box or the screen. Building starts the first turns and two repeating
 * timers, which reach the marble layers through weak pointers and so never keep a counter alive.
 * Touches on a counter animate it like a button, and a long enough hold passes it to the drag
 * manager. The press time and the drag flag live in the counter's property bag between events.
 */
#include "ui/counters.hpp"

#include <cmath>
#include <cstdio>

#include "ui/display_util.hpp"

namespace zorpi {

using engine::BaseDir;
using engine::Color;
using engine::GroupPtr;
using engine::ObjectPtr;

namespace {
constexpr double kNumberSize = 0.9 * 40;
const Color kFantasyBlue{100 / 255.f, 198 / 255.f, 255 / 255.f, 1};
const Color kInkYellow{237 / 255.f, 223 / 255.f, 104 / 255.f, 1};

// The "add" badge, 1.25 of its own width right of the counter's origin.
void addBadge(engine::Display& display, engine::Group* counter) {
  auto badge = display.newImage(counter, "add.png", BaseDir::Resource);
  if (!badge) return;
  badge->x = 1.25 * badge->width;
  badge->y = 0;
}

engine::ObjectPtr centredImage(engine::Display& display, engine::Group* parent, const char* file) {
  auto img = display.newImage(parent, file, BaseDir::Resource);
  if (img) img->x = img->y = 0;
  return img;
}

// A counter's number, right-aligned at (x, y) as its last child; the counter keeps the value.
void addNumber(engine::Display& display, const GroupPtr& counter, double value, double x, double y,
               const Color& colour) {
  auto text =
      display.newText(counter.get(), PointsCounters::numberText(value), x, y, "Aclonica", kNumberSize, 0, 0, "right");
  // Anchoring the right edge makes longer numbers grow to the left, away from the badge.
  text->anchorX = 1;
  text->fill = engine::Paint::solid(colour);
  counter->props["value"] = value;
}
}  // namespace

ReferenceBox ReferenceBox::of(const engine::DisplayObject& o) { return {o.y, ownHeight(o) * std::fabs(o.yScale)}; }

PointsCounters::~PointsCounters() {
  // The timer callbacks capture this object, so they must not outlive it.
  fantasyScoreTimerA_.cancel();
  fantasyScoreTimerB_.cancel();
}

std::string PointsCounters::numberText(double v) {
  // Values within 1e-9 of a whole number print without decimals, 12.0 as "12". Others get six
  // significant digits: 2.5 stays "2.5", while 1234567.5 becomes "1.23457e+06".
  if (std::fabs(v - std::round(v)) < 1e-9) return std::to_string(static_cast<long long>(std::llround(v)));
  char buf[64];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// Two full turns against the front layer's direction; the duration matches the period of the timer
// that calls this again.
void PointsCounters::turnBack() { turnMarbles(backMarbles_, fantasyScoreTimerA_, 6000, -720, 0.95); }

void PointsCounters::turnFront() { turnMarbles(frontMarbles_, fantasyScoreTimerB_, 3500, 720, 1); }

void PointsCounters::turnMarbles(const std::weak_ptr<engine::DisplayObject>& layer, engine::TimerHandle& timer,
                                 double timeMs, double degrees, double endAlpha) {
  auto marbles = layer.lock();
  if (!marbles || marbles->isRemoved()) {
    timer.cancel();
    return;
  }
  engine::TweenParams p;
  p.time = timeMs;
  p.props = {{"rotation", degrees}};
  std::weak_ptr<engine::DisplayObject> bg = background_;
  p.onComplete = [bg, endAlpha](engine::DisplayObject*) {
    if (auto b = bg.lock()) b->alpha = endAlpha;
  };
  // The rotation is relative, so each turn continues from the angle the last one reached.
  rt_.tweens.by(marbles, p);
}

PointsCounters::Pair PointsCounters::buildScores(double fantasy, double magicInk, CounterDragManager* drag) {
  auto& display = rt_.display;
  Pair pair;

  // Fantasy: the badge, then the marble ball above it.
  pair.fantasy = display.newGroup();
  addBadge(display, pair.fantasy.get());
  auto marbles = display.newGroup(pair.fantasy.get());
  auto background = centredImage(display, marbles.get(), "fantasy-score-background.png");
  auto back = centredImage(display, marbles.get(), "fantasy-score-back-marbles.png");
  auto front = centredImage(display, marbles.get(), "fantasy-score-front-marbles.png");
  centredImage(display, marbles.get(), "fantasy-score-foreground.png");
  marbles->alpha = 0.7;

  backMarbles_ = back;
  frontMarbles_ = front;
  background_ = background;
  // The timers first fire after a whole period, so the first turns are started by hand.
  turnBack();
  turnFront();
  // Only the newest pair turns: its timers replace the previous ones.
  fantasyScoreTimerA_.cancel();
  fantasyScoreTimerB_.cancel();
  fantasyScoreTimerA_ = rt_.timers.performWithDelay(
      6000, [this] { turnBack(); }, 0);
  fantasyScoreTimerB_ = rt_.timers.performWithDelay(
      3500, [this] { turnFront(); }, 0);

  // Magic ink: the icon and its badge.
  pair.magicInk = display.newGroup();
  auto icon = centredImage(display, pair.magicInk.get(), "magicInkScore.png");
  addBadge(display, pair.magicInk.get());

  // The numbers, last children of their counters.
  double marblesWidth = ownWidth(*marbles);
  // Both sizes are measured before the number is added, so its text cannot shift its own position.
  // A ball 100 wide puts the number's right edge at x = -40.
  double fantasyHeight = ownHeight(*pair.fantasy);
  addNumber(display, pair.fantasy, fantasy, -0.4 * marblesWidth, 0.1 * fantasyHeight, kFantasyBlue);

  // Without the icon picture the number's right edge falls on the counter's origin.
  double iconWidth = icon ? icon->width : 0;
  double inkHeight = ownHeight(*pair.magicInk);
  addNumber(display, pair.magicInk, magicInk, -0.5 * iconWidth, 0.17 * inkHeight, kInkYellow);

  for (const GroupPtr& counter : {pair.fantasy, pair.magicInk}) {
    std::weak_ptr<engine::DisplayObject> weak = counter;
    // The drag manager is held as a plain pointer and must outlive the counter's listener.
    counter->addTouchListener([this, weak, drag](engine::TouchEvent& e) {
      auto c = weak.lock();
      return c ? counterTouch(c, e, drag) : true;
    });
  }
  return pair;
}

bool PointsCounters::counterTouch(const ObjectPtr& counter, engine::TouchEvent& e, CounterDragManager* drag) {
  // During an awaited transition any phase restarts the press, which also resets the hold time and
  // the drag flag.
  if (e.phase == "began" || e.phase == "press" || state_.waitingForTransition) {
    buttons_.animatePress(counter);
    counter->props["touchStart"] = e.time;
    setFlag(*counter, "dragged", false);
    return true;
  }
  if (e.phase == "moved") {
    if (!drag) return true;
    double* start = counter->prop<double>("touchStart");
    // The hold is tested only when the finger moves: pressed at 1000, a move at 1400 is still too
    // early and one at 1401 starts the drag, provided the book has focus.
    if (start && !flagOf(*counter, "dragged") && e.time - *start > kDragHoldMs && state_.bookFocus) {
      // The counter returns to its resting scale before it is handed over, which is why the end of
      // a dragged touch skips the release animation.
      buttons_.animateRelease(counter);
      setFlag(*counter, "dragged", true);
      drag->drag(counter, e);
      return true;
    }
    // Before the drag starts, moves are reported as not handled; afterwards they are.
    return flagOf(*counter, "dragged");
  }
  if (e.phase == "ended" || e.phase == "release") {
    if (!flagOf(*counter, "dragged")) buttons_.animateRelease(counter);
    counter->props.erase("touchStart");
    setFlag(*counter, "dragged", false);
  }
  return true;
}

void PointsCounters::placeScores(std::string_view, engine::DisplayObject& b, std::optional<ReferenceBox> box) {
  // The default box has its top edge at 0, since its centre is half its height. An object 60 high
  // then gets y = 30 + 8 = 38.
  ReferenceBox ref = box.value_or(ReferenceBox{state_.w / 2, state_.w});
  double bh = ownHeight(b) * std::fabs(b.yScale);
  b.x = rt_.area.contentWidth / 2;
  b.y = ref.y - ref.height / 2 + bh / 2 + 8;
}

void PointsCounters::placeScores(engine::DisplayObject& a, engine::DisplayObject& b, std::optional<ReferenceBox> box) {
  ReferenceBox ref = box.value_or(ReferenceBox{state_.w / 2, state_.w});
  auto& area = rt_.area;
  double c = area.screenRight() - area.screenWidth() / 2;
  double aw = ownWidth(a) * std::fabs(a.xScale), bw = ownWidth(b) * std::fabs(b.xScale);
  double bh = ownHeight(b) * std::fabs(b.yScale);
  double top = ref.y - ref.height / 2;
  // Each object is offset by the other's width, so widths 100 and 80 give c - 48 and c + 60. The
  // centres are 108 apart, which leaves 18 units between centre-anchored objects.
  a.x = c - 0.6 * bw;
  b.x = c + 0.6 * aw;
  // Both get the same y, worked out from b's height alone, so a taller or shorter a does not line
  // up with the top edge.
  a.y = b.y = top + bh / 2 + area.screenTop();
}

}  // namespace zorpi
