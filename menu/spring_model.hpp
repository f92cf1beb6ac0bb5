#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "engine/display/geometry.hpp"

namespace zorpi {

// The Spring's motion as plain numbers: the circle the cards stand on, where
// each card stands and how large it is drawn, the free drift, the swipe and
// the paid spin with its ticks. The Spring's view copies the poses onto its
// card groups and reacts to the model's events; nothing here draws.

// The circle for a number of cards on a screen of a given width.
struct RouletteGeometry {
  double gyroSpeed = 0.5;  // degrees per entry of the positions list
  double range = 360;      // degrees of one turn
  int sectionSize = 360;   // degrees between two neighbouring cards
  double r = 0;            // radius of the circle

  static RouletteGeometry forCards(int cardCount, double screenWidth);
};

inline constexpr int kRoulettePositionCount = 1441;  // two turns in half-degree entries
inline constexpr double kRouletteStep = 0.6;         // entries a card moves in one step
inline constexpr double kRouletteVertical = -0.55;   // flattens and flips the circle
inline constexpr double kRouletteScaleFactor = 2.5;
inline constexpr double kRouletteTickBaseMs = 50;
inline constexpr int kFirstLaunchRotations = 132;
// A card at the very back of the circle would get a depth factor of 0 or
// below: it is drawn tiny instead of vanishing into a NaN scale.
inline constexpr double kMinDepthFactor = 0.01;

// Entry k (from 1) of the list is the point of the circle at (k - 1) / 2 + 3
// degrees; element 0 holds entry 1.
std::vector<engine::Point> roulettePositions(const RouletteGeometry& g);
// The entry for a counter taken to the nearest whole number (halves upward),
// kept inside the list.
engine::Point positionFor(const std::vector<engine::Point>& positions, double counter);

// Nearest whole number, halves upward.
int roundHalfUp(double v);

// The screen values a pose depends on.
struct SpringScreen {
  double screenHeight = 827, screenTop = 0, h = 827;
};

// A card's place and scale for the circle point `p`. `behind`: the card is
// above the line behind the circle, where it is hidden while the Spring is in
// focus.
struct CardPose {
  double x = 0, y = 0, scale = 1;
  bool behind = false;
};
CardPose poseFor(engine::Point p, double r, const SpringScreen& screen, bool idleDrift, double counter);
// The depth factor, clamped at kMinDepthFactor.
double depthFactor(engine::Point p, double r);

// One step along the circle, wrapping at both ends of the first turn.
double advanceCounter(double counter, int direction);
// Where card `index` (from 0, build order) starts: 360 when no story was
// ever started, else `firstStart` (1 to 360); each next card one section on.
double startCounter(int index, int firstStart, int sectionSize);

// Tick timing of a spin: the pause before tick c + 1 of n, and the steps
// that tick `done` (1 to n - 1) makes.
double tickPauseMs(int ticksDone, int ticks);
int tickSteps(int ticks, int done);

// The motion values that the Spring keeps between frames.
struct SpringMotion {
  double force = 0.1;       // rouletteForce
  int direction = 1;        // rouletteDirection, +1 or -1
  bool idleDrift = false;   // turns slowly by itself until the first touch of a visit
  double lastTickTime = 0;  // ms of the last tick or drift step
  bool storyWritten = false;
  // The menu's own record of the spin.
  bool isImpulsed = false;  // a paid spin was launched in this visit
  bool isActive = false;    // started: waits for or runs its spin
  int firstLaunchRotations = kFirstLaunchRotations;
  std::optional<int> rotationsCounter;
};

// The cards on the circle and how they move. Cards are numbered in build
// order (their order around the circle).
class SpringModel {
 public:
  struct Card {
    double counter = 0;
    CardPose pose;
  };
  // What one frame asks of the view.
  struct FrameOutcome {
    bool stopped = false;  // the spin has ended: write the front card
    bool atRest = false;   // the Spring rests: the front card's gold icon may show
  };

  SpringModel(RouletteGeometry geometry, SpringScreen screen, std::vector<double> counters);

  // The full positions list (built again at enter).
  void buildPositions();
  // Every card at its counter, without moving (the build's placement).
  void place(bool inFocus);
  // One step of every card (moveRoulette).
  void move(bool inFocus);
  // Depth order after a step (orderRouletteCards): the cards sorted by their
  // height on the screen, the front card last. Calls the front listener when
  // the front card is another one. Does nothing once the menu stops listening.
  void order();
  // move() then order().
  void step(bool inFocus);
  // The Spring's per-frame work (rouletteFrame).
  FrameOutcome frame(double nowMs, bool inFocus, bool everStarted);

  // The swipe on the wheel: the touch-down, a move by dx from it, the release
  // (`randomFactor` 0.8 to 1.2). The release answers whether the wheel stops
  // taking swipes (a spin was launched).
  void swipeMoved(double dx, double nowMs);
  bool swipeEnded(double randomFactor, bool everStarted);

  // The menu stops listening at exit: order() does nothing from then on.
  void stopListening() { listening_ = false; }

  // Called with the new front card's number, before the model goes on.
  std::function<void(int front)> onFrontChange;

  SpringMotion motion;

  int cardCount() const { return static_cast<int>(cards_.size()); }
  const Card& card(int i) const { return cards_[static_cast<size_t>(i)]; }
  // Card numbers from the back (highest on the screen) to the front.
  const std::vector<int>& depthOrder() const { return depth_; }
  // The front card, -1 without cards.
  int front() const { return depth_.empty() ? -1 : depth_.back(); }
  const RouletteGeometry& geometry() const { return geometry_; }
  const std::vector<engine::Point>& positions() const { return positions_; }
  // Steps made since the model was built (a spin's length in tests and benchmarks).
  long stepsMade() const { return steps_; }

 private:
  void poseCard(Card& c, bool inFocus);

  RouletteGeometry geometry_;
  SpringScreen screen_;
  std::vector<engine::Point> positions_;
  std::vector<Card> cards_;
  std::vector<int> depth_;
  int lastFront_ = -1;
  bool listening_ = true;
  long steps_ = 0;
};

}  // namespace zorpi
