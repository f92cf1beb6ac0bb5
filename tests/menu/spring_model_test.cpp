// The Spring's motion as plain numbers: the circle, the card poses, the free
// drift and swipe, the paid spin and its ticks.
#include "menu/spring_model.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using zorpi::RouletteGeometry;
using zorpi::SpringModel;
using zorpi::SpringScreen;

constexpr double kFrameMs = 1000.0 / 24;
const SpringScreen kScreen{827, 0, 827};

// A model of `n` cards one section apart from counter `first`, positions built.
SpringModel model(int n, int first = 360) {
  RouletteGeometry g = RouletteGeometry::forCards(n, 1170);
  std::vector<double> counters;
  for (int i = 0; i < n; ++i) counters.push_back(zorpi::startCounter(i, first, g.sectionSize));
  return SpringModel(g, kScreen, counters);
}

struct Spin {
  int ticks = 0;
  long steps = 0;
  double ms = 0;
};
// Runs a launched spin frame by frame until the model reports the stop.
Spin runSpin(SpringModel& m) {
  long before = m.stepsMade();
  double now = 0;
  int stops = 0;
  while (now < 60000) {
    now += kFrameMs;
    auto out = m.frame(now, true, true);
    if (out.stopped) {
      ++stops;
      break;
    }
  }
  EXPECT_EQ(stops, 1);
  return {m.motion.rotationsCounter.value_or(0), m.stepsMade() - before, now};
}

TEST(SpringModel, TheCircleForACardCount) {
  struct Case {
    int cards, sectionSize;
  };
  for (const Case& c : {Case{0, 360}, Case{1, 360}, Case{2, 180}, Case{7, 51}, Case{11, 33}, Case{43, 8}}) {
    RouletteGeometry g = RouletteGeometry::forCards(c.cards, 1170);
    EXPECT_EQ(g.sectionSize, c.sectionSize) << c.cards;
    EXPECT_DOUBLE_EQ(g.r, 0.45 * (1170 - (585 - 150) / 2.0));
  }
}

TEST(SpringModel, PositionsCoverTwoTurnsFromThreeDegrees) {
  RouletteGeometry g = RouletteGeometry::forCards(10, 1170);
  auto list = zorpi::roulettePositions(g);
  ASSERT_EQ(list.size(), 1441u);
  EXPECT_NEAR(list[0].x, g.r * std::cos(3 * M_PI / 180), 1e-9);
  // Entry 535 stands at 270 degrees: the front of the circle.
  EXPECT_NEAR(list[534].x, 0, 1e-9);
  EXPECT_NEAR(list[534].y, -g.r, 1e-9);
  // A counter is taken to its nearest entry, halves upward, inside the list.
  EXPECT_EQ(zorpi::positionFor(list, 534.5).y, list[534].y);
  EXPECT_EQ(zorpi::positionFor(list, 534.49).y, list[533].y);
  EXPECT_EQ(zorpi::positionFor(list, 0.2).y, list[0].y);
  EXPECT_EQ(zorpi::positionFor(list, 5000).y, list[1440].y);
}

TEST(SpringModel, FrontAndSidePoses) {
  const double r = 428.625;
  struct Case {
    double py, depth, scale, y;
  };
  for (const Case& c :
       {Case{-r, 0.72557, 1.7846, (-r + 827) * -0.55 + 0.65 * 827}, Case{0, 0.362, 0.8605, 827 * -0.55 + 0.65 * 827}}) {
    auto pose = zorpi::poseFor({12, c.py}, r, kScreen, false, 100);
    EXPECT_NEAR(zorpi::depthFactor({0, c.py}, r), c.depth, 1e-4);
    EXPECT_NEAR(pose.scale, c.scale, 1e-3);
    EXPECT_DOUBLE_EQ(pose.x, 12);
    EXPECT_NEAR(pose.y, c.y, 1e-9);
    EXPECT_FALSE(pose.behind);
  }
  // Drifting by itself, the card passing the front stands out a little.
  auto plain = zorpi::poseFor({0, -r}, r, kScreen, false, 540);
  auto drifting = zorpi::poseFor({0, -r}, r, kScreen, true, 540);
  EXPECT_NEAR(drifting.scale, plain.scale * std::pow(1.05, 1.05), 1e-9);
}

// Every counter of a turn gives a drawable card: the back of the circle,
// where the depth factor would reach 0 or below, gets the smallest scale.
TEST(SpringModel, EveryCounterGivesAFinitePositiveScale) {
  RouletteGeometry g = RouletteGeometry::forCards(43, 1170);
  auto list = zorpi::roulettePositions(g);
  double smallest = 1e9;
  for (double counter = 1; counter <= 720; counter += 0.1) {
    auto pose = zorpi::poseFor(zorpi::positionFor(list, counter), g.r, kScreen, false, counter);
    ASSERT_TRUE(std::isfinite(pose.scale)) << counter;
    ASSERT_GT(pose.scale, 0) << counter;
    smallest = std::min(smallest, pose.scale);
  }
  EXPECT_NEAR(smallest, std::pow(zorpi::kMinDepthFactor, 1.05) * 2.5, 1e-12);
  // Behind the line above the circle (around 90 degrees) a card is "behind".
  EXPECT_TRUE(zorpi::poseFor(zorpi::positionFor(list, 175), g.r, kScreen, false, 175).behind);
  EXPECT_FALSE(zorpi::poseFor(zorpi::positionFor(list, 535), g.r, kScreen, false, 535).behind);
}

TEST(SpringModel, CountersWrapAtTheEndsOfATurn) {
  struct Case {
    double counter;
    int direction;
    double next;
  };
  for (const Case& c : {Case{100, 1, 100.6}, Case{100, -1, 99.4}, Case{719.8, 1, 1.4}, Case{719.4, 1, 1.0},
                        Case{1.2, -1, 720.6}, Case{1.6, -1, 1.0}, Case{1032, 1, 313.6}}) {
    EXPECT_NEAR(zorpi::advanceCounter(c.counter, c.direction), c.next, 1e-9) << c.counter << " " << c.direction;
  }
}

TEST(SpringModel, CardsStartOneSectionApart) {
  EXPECT_EQ(zorpi::startCounter(0, 360, 8), 360);
  EXPECT_EQ(zorpi::startCounter(1, 360, 8), 376);
  EXPECT_EQ(zorpi::startCounter(42, 17, 8), 17 + 42 * 16);
}

TEST(SpringModel, TickTiming) {
  struct Case {
    int ticks, done, steps;
    double pauseMs;
  };
  for (const Case& c :
       {Case{200, 1, 20, 0.5}, Case{200, 120, 20, 60}, Case{200, 121, 20, 60.5}, Case{200, 125, 19, 62.5},
        Case{200, 199, 4, 99.5}, Case{132, 1, 20, 100.0 / 132}, Case{132, 131, 4, 100.0 * 131 / 132}}) {
    EXPECT_EQ(zorpi::tickSteps(c.ticks, c.done), c.steps) << c.ticks << "/" << c.done;
    EXPECT_NEAR(zorpi::tickPauseMs(c.done, c.ticks), c.pauseMs, 1e-9);
  }
}

// A launched spin of N ticks: N - 1 ticks that step, the last one stops it.
TEST(SpringModel, SpinsOf200And132Ticks) {
  struct Case {
    int ticks;
    long steps;
    double minDegrees, maxMs;
  };
  for (const Case& c : {Case{200, 0, 950, 15500}, Case{132, 0, 550, 10500}}) {
    SpringModel m = model(10);
    m.motion.isActive = true;
    m.motion.isImpulsed = true;
    m.motion.firstLaunchRotations = c.ticks;
    long expected = 0;
    for (int done = 1; done < c.ticks; ++done) expected += zorpi::tickSteps(c.ticks, done);
    Spin spin = runSpin(m);
    EXPECT_EQ(spin.ticks, c.ticks);
    EXPECT_EQ(spin.steps, expected);
    EXPECT_GT(spin.steps * 0.3, c.minDegrees) << "degrees turned";
    EXPECT_LT(spin.ms, c.maxMs);
    EXPECT_GT(spin.ms, c.maxMs - 1500);
    EXPECT_FALSE(m.motion.isActive) << "the stop ends the active state";
    EXPECT_EQ(m.motion.force, 0);
  }
}

TEST(SpringModel, ASpinWaitsWhileTheSpringIsNotInFocus) {
  SpringModel m = model(5);
  m.motion.isActive = m.motion.isImpulsed = true;
  for (int i = 1; i <= 48; ++i) EXPECT_FALSE(m.frame(i * kFrameMs, false, true).stopped);
  EXPECT_EQ(m.motion.rotationsCounter.value_or(0), 0);
  EXPECT_EQ(m.stepsMade(), 0);
}

// While dragging a Spring that is not started, it follows the finger two
// steps a frame once the offset passes about 7 units.
TEST(SpringModel, DraggingTurnsTwoStepsAFrameBeyondSevenUnits) {
  struct Case {
    double dx;
    long steps;
    int direction;
  };
  for (const Case& c : {Case{7, 0, 1}, Case{8, 2, 1}, Case{-30, 2, -1}, Case{0, 0, -1}}) {
    SpringModel m = model(1);
    m.place(true);
    m.order();
    m.motion.force = 0;
    m.swipeMoved(c.dx, 0);
    m.frame(kFrameMs, true, true);
    EXPECT_EQ(m.stepsMade(), c.steps) << c.dx;
    EXPECT_EQ(m.motion.direction, c.direction) << c.dx;
  }
}

// A free swipe's release turns the Spring 34 steps over 18 frames.
TEST(SpringModel, AFreeReleaseTurnsTenDegreesMore) {
  SpringModel m = model(1);
  m.place(true);
  m.order();
  m.swipeMoved(40, 0);
  EXPECT_FALSE(m.swipeEnded(1, true)) << "a free swipe launches nothing";
  EXPECT_EQ(m.motion.force, 15);
  long before = m.stepsMade();
  for (int frame = 1; frame <= 18; ++frame) m.frame(frame * kFrameMs, true, true);
  EXPECT_EQ(m.stepsMade() - before, 34);
  EXPECT_EQ(m.motion.force, 0);
  EXPECT_TRUE(m.frame(19 * kFrameMs, true, true).atRest);
  EXPECT_FALSE(m.frame(20 * kFrameMs, true, false).atRest) << "no gold icon before a first story";
}

TEST(SpringModel, ASwipeToTheRightTurnsForward) {
  SpringModel m = model(4);
  m.place(true);
  m.order();
  double c0 = m.card(0).counter;
  m.swipeMoved(60, 0);
  m.frame(kFrameMs, true, true);
  EXPECT_EQ(m.motion.direction, 1);
  EXPECT_GT(m.card(0).counter, c0);
  // At the front, a forward step moves the card to the right.
  auto list = zorpi::roulettePositions(m.geometry());
  auto front = zorpi::poseFor(zorpi::positionFor(list, 535), m.geometry().r, kScreen, false, 535);
  auto next = zorpi::poseFor(zorpi::positionFor(list, 536), m.geometry().r, kScreen, false, 536);
  EXPECT_GT(next.x, front.x);
}

// The launching release: the force the frame holds (200) by a random factor
// of 0.8 to 1.2, or 132 ticks for a child who never started a story.
TEST(SpringModel, TheLaunchingReleaseSetsTheTicks) {
  struct Case {
    double factor;
    bool everStarted;
    int ticks;
  };
  for (const Case& c : {Case{0.8, true, 160}, Case{1.0, true, 200}, Case{1.2, true, 240}, Case{1.2, false, 132}}) {
    SpringModel m = model(6);
    m.motion.isActive = true;
    m.frame(kFrameMs, true, c.everStarted);
    m.swipeMoved(300, kFrameMs);
    EXPECT_TRUE(m.swipeEnded(c.factor, c.everStarted));
    EXPECT_TRUE(m.motion.isImpulsed);
    EXPECT_FALSE(m.motion.idleDrift);
    EXPECT_EQ(m.motion.firstLaunchRotations, c.ticks) << c.factor;
  }
}

TEST(SpringModel, TheFrontCardIsTheLowestOnTheScreen) {
  SpringModel m = model(8, 100);
  std::vector<int> fronts;
  m.onFrontChange = [&](int f) { fronts.push_back(f); };
  m.place(true);
  m.order();
  ASSERT_EQ(fronts.size(), 1u);
  int f = m.front();
  for (int i = 0; i < m.cardCount(); ++i) EXPECT_LE(m.card(i).pose.y, m.card(f).pose.y);
  m.order();
  EXPECT_EQ(fronts.size(), 1u) << "the same front card is no change";
  m.stopListening();
  m.motion.force = 50;
  for (int i = 0; i < 200; ++i) m.step(true);
  EXPECT_EQ(fronts.size(), 1u) << "no reordering once the menu stopped listening";
  // Each new front card pushes the free motion a little.
  SpringModel pushed = model(8, 100);
  pushed.place(true);
  pushed.order();
  pushed.motion.force = 0.05;
  for (int i = 0; i < 200 && pushed.motion.force == 0.05; ++i) pushed.step(true);
  EXPECT_DOUBLE_EQ(pushed.motion.force, 25.0 / 8);
}

TEST(SpringModel, ACardBehindTheCircleKeepsItsScaleInFocus) {
  SpringModel m(RouletteGeometry::forCards(1, 1170), kScreen, {95});  // 50 degrees
  m.place(false);
  double atPlace = m.card(0).pose.scale;
  m.motion.force = 1;
  for (int i = 0; i < 5; ++i) m.move(true);
  EXPECT_TRUE(m.card(0).pose.behind);
  EXPECT_EQ(m.card(0).pose.scale, atPlace);
  // Out of focus the same card is scaled where it stands.
  m.move(false);
  EXPECT_NE(m.card(0).pose.scale, atPlace);
}

}  // namespace
