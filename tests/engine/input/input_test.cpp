/*
 * Checks how touches, taps and keys reach their listeners. A touch goes to the objects under it
 * from front to back until a listener returns true, but once focus ties its id to an object, it
 * goes there wherever it moves. Taps are made from a begin and an end close together, and keys go
 * from the newest listener to the oldest with the same stop rule. The tests feed events in
 * directly and compare what the listeners recorded.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/runtime.hpp"

using namespace engine;
using testsupport::makeRuntime;

namespace {
// A listener that records its name and answers `handled`.
DisplayObject::TouchListener recorder(std::vector<std::string>& log, std::string name, bool handled) {
  // The log is held by reference and must outlive the listener; the name and the answer are copied
  // because they are gone when this function returns.
  return [&log, name, handled](TouchEvent& e) {
    log.push_back(name + ":" + e.phase);
    return handled;
  };
}
}  // namespace

TEST(Input, FrontToBackUntilHandled) {
  auto rt = makeRuntime();
  std::vector<std::string> log;
  auto g = rt->display.newGroup();
  auto back = rt->display.newRect(g.get(), 100, 100, 100, 100);
  auto front = rt->display.newRect(g.get(), 100, 100, 50, 50);
  back->addTouchListener(recorder(log, "back", true));
  front->addTouchListener(recorder(log, "front", false));
  g->addTouchListener(recorder(log, "group", true));
  rt->input.touch("began", 100, 100, 0, 0);
  // The front one answers false, so the touch moves on; the back one answers true, so the group is
  // not asked.
  EXPECT_EQ(log, (std::vector<std::string>{"front:began", "back:began"}));
  log.clear();
  // The front one reaches to 125 and the back one to 150.
  rt->input.touch("began", 140, 140, 1, 0);  // only the back one is under it
  EXPECT_EQ(log, (std::vector<std::string>{"back:began"}));
}

TEST(Input, InvisibleObjectsAreSkippedUnlessHitTestable) {
  struct Case {
    bool visible;
    double alpha;
    bool hitTestable;
    bool expectHit;
  };
  // Hidden and fully transparent objects are tried without and with the flag, which overrides
  // both.
  for (Case c : {Case{true, 1, false, true}, Case{false, 1, false, false}, Case{true, 0, false, false},
                 Case{false, 1, true, true}, Case{true, 0, true, true}}) {
    auto rt = makeRuntime();
    auto r = rt->display.newRect(nullptr, 50, 50, 20, 20);
    r->isVisible = c.visible;
    r->alpha = c.alpha;
    r->isHitTestable = c.hitTestable;
    bool hit = false;
    r->addTouchListener([&](TouchEvent&) { return hit = true; });
    rt->input.touch("began", 50, 50, 0, 0);
    EXPECT_EQ(hit, c.expectHit) << c.visible << " " << c.alpha << " " << c.hitTestable;
  }
}

TEST(Input, FocusPerTouchIdForMultitouch) {
  auto rt = makeRuntime();
  auto a = rt->display.newRect(nullptr, 100, 100, 50, 50);
  auto b = rt->display.newRect(nullptr, 400, 100, 50, 50);
  std::vector<std::string> log;
  a->addTouchListener([&](TouchEvent& e) {
    log.push_back("a:" + e.phase + ":" + std::to_string(e.id));
    // Focus is kept per touch id, so a can hold touch 1 while b holds touch 2.
    if (e.phase == "began") rt->input.setFocus(a.get(), e.id);
    return true;
  });
  b->addTouchListener([&](TouchEvent& e) {
    log.push_back("b:" + e.phase + ":" + std::to_string(e.id));
    if (e.phase == "began") rt->input.setFocus(b.get(), e.id);
    return true;
  });
  rt->input.touch("began", 100, 100, 1, 0);
  rt->input.touch("began", 400, 100, 2, 0);
  rt->input.touch("moved", 700, 700, 1, 10);  // far from both: goes to a by focus
  rt->input.touch("moved", 0, 0, 2, 10);
  rt->input.touch("ended", 700, 700, 1, 20);
  // The point is right on a, yet nothing is sent: the end of touch 1 released its focus, and a
  // move without a new begin has no touch to belong to.
  rt->input.touch("moved", 100, 100, 1, 30);  // no touch 1 any more
  std::vector<std::string> expected{"a:began:1", "b:began:2", "a:moved:1", "b:moved:2", "a:ended:1"};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(rt->input.focus(1), nullptr);
  // Touch 2 has not ended, so its focus stays.
  EXPECT_EQ(rt->input.focus(2), b.get());
}

TEST(Input, StartPointsAndTapCounts) {
  auto rt = makeRuntime();
  auto r = rt->display.newRect(nullptr, 200, 200, 200, 200);
  TouchEvent last;
  std::vector<int> taps;
  r->addTouchListener([&](TouchEvent& e) {
    // Copies the event so that it can be looked at after the dispatch.
    last = e;
    return true;
  });
  r->addTapListener([&](TapEvent& e) {
    taps.push_back(e.numTaps);
    return true;
  });
  rt->input.touch("began", 150, 160, 0, 0);
  rt->input.touch("moved", 250, 260, 0, 50);
  // The start point stays that of the begin while the touch itself moves.
  EXPECT_EQ(last.xStart, 150);
  EXPECT_EQ(last.yStart, 160);
  rt->input.touch("ended", 250, 260, 0, 60);  // moved: no tap
  EXPECT_TRUE(taps.empty());
  // Presses 200 ms apart count up as 1, 2, 3, and a drift of 2 by 1 units still makes a tap. The
  // one at 3000 comes 1550 ms after the last release, so the count starts again at 1.
  for (double t : {1000.0, 1200.0, 1400.0}) {
    rt->input.touch("began", 200, 200, 0, t);
    rt->input.touch("ended", 202, 201, 0, t + 50);
  }
  rt->input.touch("began", 200, 200, 0, 3000);
  rt->input.touch("ended", 200, 200, 0, 3050);
  EXPECT_EQ(taps, (std::vector<int>{1, 2, 3, 1}));
}

TEST(Input, KeysGoToTheLatestListenerFirst) {
  auto rt = makeRuntime();
  std::vector<std::string> log;
  rt->input.addKeyListener([&](KeyEvent& e) {
    log.push_back("first:" + e.keyName + ":" + e.phase);
    return false;
  });
  int second = rt->input.addKeyListener([&](KeyEvent& e) {
    log.push_back("second:" + e.keyName);
    // Only the back key is held here, so menu goes on to the first listener. Once this listener is
    // removed, the first one hears back too.
    return e.keyName == "back";
  });
  rt->input.key("down", "back");
  rt->input.key("down", "menu");
  rt->input.removeGlobalListener(second);
  rt->input.key("up", "back");
  std::vector<std::string> expected{"second:back", "second:menu", "first:menu:down", "first:back:up"};
  EXPECT_EQ(log, expected);
}

TEST(Input, ListenerRemovingItsObjectMidDispatch) {
  auto rt = makeRuntime();
  auto g = rt->display.newGroup();
  auto r = rt->display.newRect(g.get(), 10, 10, 10, 10);
  r->addTouchListener([&](TouchEvent&) {
    // Removes the group while the touch is being passed up from its child. The false answer would
    // otherwise let the dispatch go on to the group's own listener.
    g->removeSelf();
    return false;
  });
  bool groupAsked = false;
  g->addTouchListener([&](TouchEvent&) { return groupAsked = true; });
  rt->input.touch("began", 10, 10, 0, 0);
  EXPECT_FALSE(groupAsked);  // removed objects hear nothing more
}

TEST(Input, GroupClipRectLimitsHits) {
  auto rt = makeRuntime();
  auto g = rt->display.newGroup();
  g->x = 100;
  Bounds clip;
  // The bounds grow to take in the points added, here giving a box of 0..50 both ways.
  clip.add(Point{0, 0});
  clip.add(Point{50, 50});
  // The clip is in the group's own coordinates. With the group at x = 100, content x = 120 is 20
  // inside it and passes, while 180 is 80, still on the rectangle but beyond the clip's 50.
  g->clipRect = clip;
  auto r = rt->display.newRect(g.get(), 50, 25, 100, 50);  // spans 0..100 across in the group
  int hits = 0;
  r->addTouchListener([&](TouchEvent&) { return ++hits > 0; });
  rt->input.touch("began", 120, 25, 0, 0);  // inside the clip
  rt->input.touch("began", 180, 25, 1, 0);  // on the rectangle, outside the clip
  EXPECT_EQ(hits, 1);
}
