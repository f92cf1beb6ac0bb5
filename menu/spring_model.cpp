/*
 * Turns each card's counter, an index into the list of circle points, into a place and scale, and
 * moves the counters. A step poses each card, advances its counter, then sorts by y to find the
 * front card. frame() decays or holds the force and runs the ticks of a spin launched through
 * swipeMoved() and swipeEnded(). The listener fires inside a step, possibly several times a frame.
 */
#include "menu/spring_model.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace zorpi {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

// Sections are whole degrees, so they may not fill the turn: 7 cards give 51 each, 357 in all, and
// the last gap is 54.
RouletteGeometry RouletteGeometry::forCards(int cardCount, double screenWidth) {
  RouletteGeometry g;
  // With no card there is nothing to divide between.
  g.sectionSize = cardCount > 0 ? roundHalfUp(360.0 / cardCount) : 360;
  // 150 is half the width of a card picture.
  g.r = 0.45 * (screenWidth - (screenWidth / 2 - 150) / 2);
  return g;
}

int roundHalfUp(double v) { return static_cast<int>(std::floor(v + 0.5)); }

std::vector<engine::Point> roulettePositions(const RouletteGeometry& g) {
  std::vector<engine::Point> out;
  out.reserve(kRoulettePositionCount);
  for (int k = 1; k <= kRoulettePositionCount; ++k) {
    double a = ((k - 1) * g.gyroSpeed + 3) * kPi / 180.0;
    out.push_back({g.r * std::cos(a), g.r * std::sin(a)});
  }
  return out;
}

engine::Point positionFor(const std::vector<engine::Point>& positions, double counter) {
  if (positions.empty()) return {0, 0};
  int k = std::clamp(roundHalfUp(counter), 1, static_cast<int>(positions.size()));
  return positions[static_cast<size_t>(k - 1)];
}

double depthFactor(engine::Point p, double r) {
  if (r <= 0) return kMinDepthFactor;
  double d = ((p.y / kRouletteVertical - 0.99 * r) / r + 2.8) * 0.2;
  return std::max(d, kMinDepthFactor);
}

CardPose poseFor(engine::Point p, double r, const SpringScreen& screen, bool idleDrift, double counter) {
  CardPose pose;
  pose.x = p.x;
  // The negative factor puts p.y = -r lowest on the screen, which is the front; p.y = r is the
  // back.
  pose.y = (p.y + screen.screenHeight) * kRouletteVertical + 0.65 * screen.h;
  pose.behind = pose.y < screen.screenTop - 0.1 * screen.h;
  double d = depthFactor(p, r);
  // While the Spring drifts by itself, the card passing the front stands out a little.
  if (idleDrift && std::abs(counter * 0.5 - 270) <= 5) d *= 1.05;
  pose.scale = std::pow(d, 1.05) * kRouletteScaleFactor;
  return pose;
}

double advanceCounter(double counter, int direction) {
  counter += kRouletteStep * direction;
  // From 719.8 a step up gives 720.4, which wraps to 1.4; going down, 0.6 becomes 720.6, the same
  // point one turn on.
  if (direction > 0 && counter >= 720) return 1 + (counter - 720);
  if (direction < 0 && counter < 1) return 720 + counter;
  return counter;
}

double startCounter(int index, int firstStart, int sectionSize) {
  // Two entries make a degree, so a section of 51 spaces the cards by 102 entries. Index 6 from
  // 360 starts at 972, in the list's second turn.
  return firstStart + static_cast<double>(index) * 2 * sectionSize;
}

double tickPauseMs(int ticksDone, int ticks) { return ticks > 0 ? kRouletteTickBaseMs * 2 * ticksDone / ticks : 0; }

// With 132 ticks this stays at 20 steps up to tick 54, then falls to 4 at tick 131, so the spin
// slows down.
int tickSteps(int ticks, int done) { return std::min(20, roundHalfUp((ticks + 20 - done) / 5.0)); }

// lastFront_ starts at -1, so the first order() reports a front card; place() must run before it,
// or it sorts default poses.
SpringModel::SpringModel(RouletteGeometry geometry, SpringScreen screen, std::vector<double> counters)
    : geometry_(geometry), screen_(screen) {
  cards_.reserve(counters.size());
  for (double c : counters) cards_.push_back(Card{c, {}});
  depth_.resize(cards_.size());
  std::iota(depth_.begin(), depth_.end(), 0);
  buildPositions();
}

void SpringModel::buildPositions() { positions_ = roulettePositions(geometry_); }

void SpringModel::poseCard(Card& c, bool inFocus) {
  CardPose next = poseFor(positionFor(positions_, c.counter), geometry_.r, screen_, motion.idleDrift, c.counter);
  // A card behind the circle keeps its scale while the Spring is in focus.
  if (next.behind && inFocus) next.scale = c.pose.scale;
  c.pose = next;
}

void SpringModel::place(bool inFocus) {
  for (Card& c : cards_) poseCard(c, inFocus);
}

void SpringModel::move(bool inFocus) {
  // Force only decides whether the cards move, not how far: the step length is fixed.
  if (!motion.idleDrift && !(motion.force > 0)) return;
  for (Card& c : cards_) {
    poseCard(c, inFocus);
    c.counter = advanceCounter(c.counter, motion.direction);
  }
  ++steps_;
}

void SpringModel::order() {
  if (!listening_ || cards_.empty()) return;
  // The sort runs at every step: it is what finds the front card.
  std::stable_sort(depth_.begin(), depth_.end(),
                   [this](int a, int b) { return cards_[size_t(a)].pose.y < cards_[size_t(b)].pose.y; });
  int now = depth_.back();
  if (now == lastFront_) return;
  lastFront_ = now;
  // Each new front card gives the free motion a small push.
  if (!motion.idleDrift && !motion.isActive) motion.force = 25.0 / cardCount();
  if (onFrontChange) onFrontChange(now);
}

void SpringModel::step(bool inFocus) {
  move(inFocus);
  order();
}

SpringModel::FrameOutcome SpringModel::frame(double nowMs, bool inFocus, bool everStarted) {
  FrameOutcome out;
  SpringMotion& m = motion;
  // Free motion decays: minus (0.02 x force + 0.015) x 8 a frame.
  if (!m.idleDrift && !m.isActive) {
    // A force of 15 falls to 12.48; near zero the 0.12 takes it negative, and the clamp below
    // makes it exactly 0, as the later tests for 0 need.
    m.force = 0.84 * m.force - 0.12;
    step(inFocus);
    step(inFocus);
  } else {
    m.force = 200;
  }
  if (m.force < 0) m.force = 0;
  if (m.isImpulsed) {
    int done = m.rotationsCounter.value_or(0);
    m.rotationsCounter = done;
    int n = m.firstLaunchRotations;
    // Out of focus no tick runs, so a spin waits there. Over 132 ticks the pause grows from 0 to
    // about 99 ms.
    if (nowMs - m.lastTickTime >= tickPauseMs(done, n) && inFocus) {
      m.rotationsCounter = ++done;
      if (done < n) {
        int k = tickSteps(n, done);
        for (int i = 0; i < k; ++i) step(inFocus);
        m.lastTickTime = nowMs;
      } else {
        m.force = 0;
      }
    }
  } else if (m.idleDrift) {
    step(inFocus);
    m.lastTickTime = nowMs;
  }
  if (!m.idleDrift && m.force == 0 && !m.storyWritten && m.isImpulsed && m.isActive) {
    out.stopped = true;
    m.isActive = false;
  }
  out.atRest = m.force == 0 && !m.isActive && !m.isImpulsed && !m.idleDrift && everStarted && inFocus;
  return out;
}

void SpringModel::swipeMoved(double dx, double nowMs) {
  motion.lastTickTime = nowMs;
  motion.direction = dx <= 0 ? -1 : 1;
  if (motion.isActive)
    motion.force = std::max(motion.force, 0.25 * std::abs(dx));
  else
    motion.force = 0.02 * std::abs(dx);
}

bool SpringModel::swipeEnded(double randomFactor, bool everStarted) {
  motion.idleDrift = false;
  if (!motion.isActive) {
    motion.force = 15;
    return false;
  }
  motion.isImpulsed = true;
  // From a held force of 200, factors of 0.8 to 1.2 give 160 to 240 ticks.
  motion.force *= randomFactor;
  // A child who has never started a story always gets the same first spin.
  if (everStarted) motion.firstLaunchRotations = roundHalfUp(motion.force);
  return true;
}

}  // namespace zorpi
