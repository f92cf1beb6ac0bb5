/*
 * Exercises the message dialogs from opening to removal: who may open, what is drawn where, which
 * touches answer, and when the answer arrives. A modal message sets w.state.messageStatus to
 * "waiting" and holds it until it closes, and while it does a further message is refused with a
 * null group. "cancel" serves both as an answer and as the idle value, so tests that care about
 * the number of answers record the changes with StatusLog. Tests that open several messages in one
 * world close the earlier one and let frames run first, unless the overlap is what they check.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/widgets/button.hpp"
#include "tests/ui/ui_fixture.hpp"
#include "ui/display_util.hpp"

using engine::GroupPtr;
using engine::ObjectPtr;
using uitest::UiWorld;

namespace {
const double kFrame = engine::Runtime::kFrameMs;

// Gives null when the message has no such button, which the "large" test relies on. A hidden
// button is still found, so visibility has to be checked apart.
ObjectPtr button(const GroupPtr& msg, const std::string& id) { return uitest::findByName(msg, "widgetButton:" + id); }

// Finds the mascot by its kind, as it is the sprite of a message and carries no name that the
// tests could use.
ObjectPtr sprite(const GroupPtr& msg) {
  return uitest::findIn(msg, [](engine::DisplayObject& o) { return o.kind() == engine::DisplayObject::Kind::Sprite; });
}

// Records every change of messageStatus, frame by frame.
struct StatusLog {
  // Pairs of frame time and new status. The status at construction is the baseline and is not
  // recorded, so a log made before the message starts with "waiting".
  std::vector<std::pair<double, std::string>> changes;
  // The frame listener keeps raw pointers to this object and to the last status, and nothing here
  // takes it off again. The log must therefore not be copied or moved, and no frame of the world
  // may run after it is destroyed.
  StatusLog(UiWorld& w) {
    std::string* last = new std::string(w.state.messageStatus);
    w.rt->frames.add([this, &w, last](const engine::FrameEvent& e) {
      // Compared once per frame: a status that changes and changes back between two frames leaves
      // no entry.
      if (w.state.messageStatus != *last) {
        *last = w.state.messageStatus;
        changes.push_back({e.timeMs, *last});
      }
    });
    keep.reset(last);
  }
  // Owns the last status seen, which the listener reaches through its raw pointer.
  std::unique_ptr<std::string> keep;
};

// Opens a message with a fixed text. "touchArea" is a name of these tests, not a style: it stands
// for a flying message with a touch area in its options, and there the two prices a and b are
// ignored. Otherwise a is the fantasy price and b the magic ink price.
GroupPtr build(UiWorld& w, const std::string& style, double a = 0, double b = 0) {
  std::optional<zorpi::MessageOptions> opts;
  if (style == "touchArea") {
    zorpi::MessageOptions o;
    o.touchArea = zorpi::MessageOptions::TouchArea{300, 300, 120, [](engine::TouchEvent&) { return true; }};
    opts = o;
    return w.ui->messages.zorpiBuildMessage("Toca aquí", "flying", 0, 0, "", opts);
  }
  return w.ui->messages.zorpiBuildMessage("Hola, soy Zorpi", style, a, b);
}

// A point on the inner box, and one beside the box.
engine::Point onBox(UiWorld& w) { return {585, 0.42 * w.state.h}; }
// With a state height of 827 the box is centred at about 347 and is about 304 high, so its top is
// near 195 and y = 60 lies well above it.
engine::Point besideBox() { return {60, 60}; }
}  // namespace

TEST(Messages, OneModalMessageAtATime) {
  // "large" is missing here because it does not hold the status, but it stands among the seconds
  // because an open modal message refuses it too.
  const std::vector<std::string> firsts = {"flying", "showAndHide", "confirm", "notEnough", "touchArea"};
  const std::vector<std::string> seconds = {"flying", "showAndHide", "confirm", "notEnough", "large", "touchArea"};
  for (auto& first : firsts) {
    UiWorld w;
    ASSERT_TRUE(build(w, first, 100, 30)) << first;
    EXPECT_EQ(w.state.messageStatus, "waiting") << first;
    auto& overlay = *w.rt->display.stage().overlay;
    int before = overlay.numChildren();
    for (auto& second : seconds) {
      EXPECT_FALSE(build(w, second, 100, 30)) << first << " then " << second;
      EXPECT_EQ(overlay.numChildren(), before) << "nothing is drawn";
      EXPECT_EQ(w.state.messageStatus, "waiting");
    }
  }
}

TEST(Messages, LargeLeavesTheStatusAloneAndAModalOneOpensOverIt) {
  UiWorld w;
  auto large = build(w, "large");
  ASSERT_TRUE(large);
  EXPECT_EQ(w.state.messageStatus, "cancel");
  auto eyes = uitest::findImage(large, "loading-zorpi-ojos.png");
  auto mascot = uitest::findImage(large, "loading-zorpi-v2.png");
  ASSERT_TRUE(eyes && mascot);
  // Together with the next line this puts the picture into the bottom left corner of the design
  // frame: its left edge is at 0 and its lower edge at 825.
  EXPECT_DOUBLE_EQ(mascot->x, mascot->width / 2);
  EXPECT_DOUBLE_EQ(mascot->y, 825 - mascot->height / 2);
  EXPECT_FALSE(button(large, "okButton"));
  // The dim layer of "large" lets touches through to the scene.
  int below = 0;
  auto under = w.rt->display.newRect(w.rt->display.stage().scenes.get(), 60, 60, 50, 50);
  under->addTouchListener([&](engine::TouchEvent& e) { return below += e.phase == "began", true; });
  w.tap(60, 60);
  EXPECT_EQ(below, 1);
  w.runFor(2100);
  // A glance may move the eyes along one axis only, so a difference in either coordinate is
  // enough.
  EXPECT_TRUE(eyes->x != mascot->x || eyes->y != mascot->y) << "the eyes glance around";
  auto flying = build(w, "flying");
  ASSERT_TRUE(flying);
  EXPECT_EQ(w.state.messageStatus, "waiting");
}

TEST(Messages, NoStyleGivesAFlyingMessageWithTheMascotInACornerAndAnOkButton) {
  const double w0 = 1170, h0 = 827;
  // Rounded to whole units, so that positions can be compared as a set: the first corner, 276.12
  // and 206.75, becomes 276 and 207. The lower right corner lies further out than the upper right
  // one, at 0.83 instead of 0.764 of the width.
  const std::set<std::pair<int, int>> corners = {{int(std::lround(0.236 * w0)), int(std::lround(0.25 * h0))},
                                                 {int(std::lround(0.764 * w0)), int(std::lround(0.25 * h0))},
                                                 {int(std::lround(0.236 * w0)), int(std::lround(0.7 * h0))},
                                                 {int(std::lround(0.83 * w0)), int(std::lround(0.7 * h0))}};
  std::set<std::pair<int, int>> seen;
  UiWorld w;
  // The corner is drawn anew for each message. If the four are equally likely, 40 draws miss a
  // given one with a chance of about 0.75 to the power of 40, or 1 in 100,000.
  for (int i = 0; i < 40; ++i) {
    auto msg = w.ui->messages.zorpiBuildMessage("Hola", "");
    ASSERT_TRUE(msg);
    auto m = sprite(msg);
    ASSERT_TRUE(m);
    // The negative xScale mirrors the mascot while keeping it at one and a half times its size.
    EXPECT_DOUBLE_EQ(m->xScale, -1.5);
    EXPECT_DOUBLE_EQ(m->yScale, 1.5);
    seen.insert({int(std::lround(m->x)), int(std::lround(m->y))});
    auto ok = button(msg, "okButton");
    ASSERT_TRUE(ok);
    EXPECT_TRUE(ok->isVisible);
    w.ui->messages.destroyMessage();
    // The status has to be free again before the next round, or the next message would be refused.
    w.runFor(200);
    ASSERT_EQ(w.state.messageStatus, "cancel");
  }
  // Equality works both ways: a corner that never came up fails, and so does a position outside
  // the four.
  EXPECT_EQ(seen, corners);
}

TEST(Messages, ButtonPointsFollowTheLetterbox) {
  for (int pw : {1170, 1400}) {
    UiWorld w(pw, 827);
    auto& area = w.rt->area;
    double wd = w.state.w, ht = w.state.h, bw = 0.44 * wd, bh = 0.368 * ht;
    auto q = build(w, "confirm", 10, 10);
    auto ok = button(q, "confirmButton"), cancel = button(q, "cancelButton");
    ASSERT_TRUE(ok && cancel);
    // For wd 1170 and ht 827, bw is 514.8 and bh about 304.3, so OK stands at about 780.6, 487.3
    // before the letterbox terms. screenLeft is negative when there is a band on the left, so
    // subtracting half of it moves the button to the right.
    EXPECT_NEAR(ok->x, 0.5 * wd + 0.38 * bw - area.screenLeft() / 2, 1e-9);
    EXPECT_NEAR(ok->y, 0.42 * ht + 0.46 * bh - area.screenTop(), 1e-9);
    // Cancel uses the same band term as OK, so the distance between the two stays 0.28 of bw at
    // both window sizes.
    EXPECT_NEAR(cancel->x, 0.5 * wd + 0.1 * bw - area.screenLeft() / 2, 1e-9);
    EXPECT_NEAR(cancel->y, ok->y, 1e-9);
    EXPECT_NEAR(zorpi::ownWidth(*ok), 0.08 * wd, 1e-6);
    // The frame group stretches the design frame over the visible screen.
    auto frame = std::dynamic_pointer_cast<engine::Group>(q->child(2));
    ASSERT_TRUE(frame);
    EXPECT_DOUBLE_EQ(frame->x, area.screenLeft());
    EXPECT_DOUBLE_EQ(frame->xScale, area.screenWidth() / 1170);
    EXPECT_DOUBLE_EQ(frame->yScale, area.screenHeight() / 825);
  }
}

TEST(Messages, AnAnswerArrives550MsAfterTheReleaseOnce) {
  struct Case {
    std::string style, buttonId, expected;
  };
  // Both buttons of "notEnough" end in "cancel", so its confirmButton does not confirm anything.
  for (const Case& c : {Case{"flying", "okButton", "cancel"}, Case{"confirm", "confirmButton", "confirmed"},
                        Case{"confirm", "cancelButton", "cancel"}, Case{"notEnough", "confirmButton", "cancel"},
                        Case{"notEnough", "cancelButton", "cancel"}}) {
    UiWorld w;
    // Created before the message, so that the change to "waiting" is the first entry.
    StatusLog log(w);
    auto msg = build(w, c.style, 100, 0);
    ASSERT_TRUE(msg);
    auto b = button(msg, c.buttonId);
    ASSERT_TRUE(b) << c.buttonId;
    engine::Point p = UiWorld::centre(*b);
    w.runFor(kFrame);
    // Two quick taps: the second one finds the message closing.
    w.touch("began", p.x, p.y);
    w.touch("ended", p.x, p.y);
    // Taken after the first tap: the 550 ms count from this release, and the second tap must
    // neither restart nor shorten them.
    double released = w.now();
    w.runFor(kFrame);
    w.touch("began", p.x, p.y);
    w.touch("ended", p.x, p.y);
    // Stops short of the 550 ms mark, where the answer must still be outstanding. The check after
    // it allows two frames for the arrival.
    w.runBefore(released + 550);
    EXPECT_EQ(w.state.messageStatus, "waiting") << c.style << " " << c.buttonId;
    w.runUntil(released + 550 + 2 * kFrame);
    EXPECT_EQ(w.state.messageStatus, c.expected) << c.style << " " << c.buttonId;
    EXPECT_TRUE(msg->isRemoved());
    w.runFor(2000);
    // A second "cancel" written over the first would not be a change, but an answer that passed
    // through another value would add entries here.
    ASSERT_EQ(log.changes.size(), 2u) << "waiting, then the answer once";
    EXPECT_EQ(log.changes[1].second, c.expected);
  }
}

TEST(Messages, WhileATransitionWaitsOkOnlyPresses) {
  UiWorld w;
  auto msg = build(w, "flying");
  auto ok = button(msg, "okButton");
  w.state.waitingForTransition = true;
  w.tap(*ok);
  w.runFor(2000);
  EXPECT_EQ(w.state.messageStatus, "waiting");
  EXPECT_FALSE(msg->isRemoved());
  // The button stays shrunk by the press, which shows that the touch did reach it although nothing
  // closed.
  EXPECT_LT(ok->xScale, 1);
}

TEST(Messages, TouchesBesideAndOnTheBoxPerStyle) {
  struct Case {
    std::string style;
    bool onTheBox;
    std::string after;
  };
  // A flying message closes by a touch on its box, a question by a touch beside it, and the other
  // styles by neither of the touches tried here.
  for (const Case& c :
       {Case{"flying", false, "waiting"}, Case{"flying", true, "cancel"}, Case{"confirm", false, "cancel"},
        Case{"confirm", true, "waiting"}, Case{"notEnough", false, "waiting"}, Case{"notEnough", true, "waiting"},
        Case{"showAndHide", true, "waiting"}, Case{"touchArea", true, "waiting"}}) {
    UiWorld w;
    int below = 0;
    // Covers the whole design frame and counts all phases, so a touch leaking through at either
    // point would show.
    auto under = w.rt->display.newRect(w.rt->display.stage().scenes.get(), 585, 413, 1170, 827);
    under->addTouchListener([&](engine::TouchEvent&) { return ++below, true; });
    ASSERT_TRUE(build(w, c.style, 100, 0));
    engine::Point p = c.onTheBox ? onBox(w) : besideBox();
    w.tap(p.x, p.y);
    // Longer than the 550 ms closing time, so an answer caused by the tap would have arrived.
    w.runFor(1000);
    EXPECT_EQ(w.state.messageStatus, c.after) << c.style << (c.onTheBox ? " on the box" : " beside it");
    EXPECT_EQ(below, 0) << "a modal message swallows every touch";
  }
}

// Checks that a price of 0 hides its counter, that a single counter is centred and that two stand
// side by side with the ink on the left.
TEST(Messages, PriceCountersOfAQuestion) {
  struct Case {
    double fantasy, magicInk;
    bool fantasyShown, inkShown;
  };
  for (Case c :
       {Case{0, 100, false, true}, Case{100, 0, true, false}, Case{0, 0, false, false}, Case{100, 30, true, true}}) {
    UiWorld w;
    auto q = build(w, "confirm", c.fantasy, c.magicInk);
    ASSERT_TRUE(q);
    auto fIcon = uitest::findImage(q, "fantasy-score-background.png");
    auto iIcon = uitest::findImage(q, "magicInkScore.png");
    auto counterOf = [](const ObjectPtr& icon) -> engine::DisplayObject* {
      if (!icon) return nullptr;
      engine::DisplayObject* p = icon->parent();
      // The ink icon sits in its counter; the marbles in a group inside the fantasy counter.
      return static_cast<engine::Group*>(p)->numChildren() == 4 ? p->parent() : p;
    };
    auto* fc = counterOf(fIcon);
    auto* ic = counterOf(iIcon);
    // A counter that was not built and one that is hidden both count as not shown.
    EXPECT_EQ(fc && fc->isVisible, c.fantasyShown) << c.fantasy << "/" << c.magicInk;
    EXPECT_EQ(ic && ic->isVisible, c.inkShown) << c.fantasy << "/" << c.magicInk;
    double boxTop = 0.42 * w.state.h - 0.368 * w.state.h / 2;
    // Set only when exactly one price is shown; with both or neither it stays null and the
    // centring check is skipped.
    auto* single = c.fantasyShown != c.inkShown ? (c.fantasyShown ? fc : ic) : nullptr;
    if (single) {
      EXPECT_DOUBLE_EQ(single->x, 585);
      // The counter's top edge lies 8 below the top of the box: for a height of 827 that is about
      // 347.3 - 152.2 + 8 = 203.2.
      EXPECT_NEAR(single->y - zorpi::ownHeight(*single) / 2, boxTop + 8, 1e-9);
    }
    if (c.fantasyShown && c.inkShown) {
      EXPECT_LT(ic->x, 585);
      EXPECT_GT(fc->x, 585);
      // The counters stand above the text and below the buttons.
      auto* msg = q.get();
      // A higher index is drawn later, so the order from back to front is fantasy, ink, buttons.
      // This needs the counters to be direct children of the message.
      EXPECT_LT(msg->indexOf(fc), msg->indexOf(ic));
      EXPECT_LT(msg->indexOf(ic), msg->indexOf(button(q, "confirmButton").get()));
    }
  }
}

TEST(Messages, SmallScreensEnlargeTheMessage) {
  struct Case {
    int pw, ph;
    double scale;
  };
  // Below a width of 1100 the scale is 1170 / width to the power of 0.1: 960 gives about 1.02 and
  // 480 about 1.093. At 1099 the formula gives 1.0063, which the tolerance of 0.005 still tells
  // apart from the 1 expected at 1100.
  for (Case c : {Case{960, 640, 1.02}, Case{480, 320, 1.09}, Case{1099, 777, std::pow(1170.0 / 1099, 0.1)},
                 Case{1100, 778, 1}, Case{2340, 1654, 1}}) {
    UiWorld w(c.pw, c.ph);
    auto msg = build(w, "flying");
    ASSERT_TRUE(msg);
    EXPECT_NEAR(msg->xScale, c.scale, 0.005) << c.pw;
    EXPECT_DOUBLE_EQ(msg->xScale, msg->yScale);
    EXPECT_DOUBLE_EQ(msg->x, 0);
    EXPECT_DOUBLE_EQ(msg->y, 0);
  }
}

TEST(Messages, TextSizeFollowsTheShortSide) {
  struct Case {
    int pw, ph;
    double fontScale, size;
  };
  // The size falls as the short side grows: 27 at 640, 26 at 825 and 24 at 1536. The player's font
  // scale multiplies the result, so 26 becomes 39 at 1.5.
  for (Case c : {Case{1170, 825, 1, 26}, Case{960, 640, 1, 27}, Case{2048, 1536, 1, 24}, Case{1170, 825, 1.5, 39}}) {
    UiWorld w(c.pw, c.ph);
    w.state.fontSizeScale = c.fontScale;
    EXPECT_DOUBLE_EQ(w.ui->messages.messageTextSize(), c.size) << c.pw << "x" << c.ph;
  }
}

TEST(Messages, ShowAndHideTimeline) {
  UiWorld w;
  StatusLog log(w);
  double built = w.now();
  auto msg = build(w, "showAndHide");
  ASSERT_TRUE(msg);
  // The button exists in this style too but is hidden, as the message closes by its own timers.
  EXPECT_FALSE(button(msg, "okButton")->isVisible);
  w.runBefore(built + 5000);
  EXPECT_DOUBLE_EQ(msg->alpha, 1);
  EXPECT_EQ(w.state.messageStatus, "waiting");
  // The fade runs from 5000 to 8000 ms, so 6500 is its middle and the opacity should be near a
  // half.
  w.runUntil(built + 6500);
  EXPECT_GT(msg->alpha, 0.3);
  EXPECT_LT(msg->alpha, 0.7);
  w.runBefore(built + 8000);
  EXPECT_EQ(w.state.messageStatus, "waiting");
  w.runUntil(built + 8000 + kFrame);
  EXPECT_EQ(w.state.messageStatus, "cancel");
  EXPECT_TRUE(msg->isRemoved());
  ASSERT_EQ(log.changes.size(), 2u);
}

TEST(Messages, AMessageOpenedAfterAnEarlyCloseStaysInForce) {
  UiWorld w;
  double built = w.now();
  zorpi::MessageOptions o;
  // Left alone, this message would end 2000 + 1500 = 3500 ms after it was built.
  o.displayTime = 2000;
  o.hideTime = 1500;
  ASSERT_TRUE(w.ui->messages.zorpiBuildMessage("Sin conexión", "showAndHide", 0, 0, "", o));
  w.runUntil(built + 1000);
  w.ui->messages.destroyMessage();
  w.runFor(200);
  ASSERT_EQ(w.state.messageStatus, "cancel");
  auto next = build(w, "flying");
  ASSERT_TRUE(next);
  // Runs past the 3500 ms at which the closed message would have ended. A leftover timer of it
  // would close the new message or free its status by then.
  w.runUntil(built + 5000);
  EXPECT_EQ(w.state.messageStatus, "waiting");
  EXPECT_FALSE(next->isRemoved());
  EXPECT_EQ(w.ui->messages.currentMessage(), next);
}

TEST(Messages, PictureSitsAtTheTopOfTheBoxAndPushesTheTextDown) {
  UiWorld w;
  auto plain = build(w, "flying");
  // The third child is the text. Both messages carry the same string, so the difference in y comes
  // from the picture and not from the number of lines.
  double textY = plain->child(3)->y;
  w.ui->messages.destroyMessage();
  w.runFor(200);
  auto msg = w.ui->messages.zorpiBuildMessage("Hola, soy Zorpi", "flying", 0, 0, "book-icon.png");
  ASSERT_TRUE(msg);
  auto pic = uitest::findImage(msg, "book-icon.png");
  ASSERT_TRUE(pic);
  EXPECT_EQ(msg->child(msg->numChildren()), pic) << "on top of everything";
  EXPECT_DOUBLE_EQ(pic->x, 585);
  EXPECT_NEAR(pic->y - pic->height / 2, 0.42 * w.state.h - 0.368 * w.state.h / 2 + 8, 1e-9);
  // For a height of 827 the text moves down by about 43.
  EXPECT_NEAR(msg->child(3)->y - textY, 0.052 * w.state.h, 1e-9);
}

TEST(Messages, TouchAreaPulsesAndCallsItsFunction) {
  UiWorld w;
  int calls = 0;
  zorpi::MessageOptions o;
  o.touchArea = zorpi::MessageOptions::TouchArea{300, 500, 120, [&](engine::TouchEvent& e) {
                                                   // A tap sends "began" as well, so counting "ended"
                                                   // alone gives one call per tap. The function closes
                                                   // the message from inside its own touch event.
                                                   if (e.phase == "ended") {
                                                     ++calls;
                                                     w.ui->messages.destroyMessage();
                                                   }
                                                   return true;
                                                 }};
  auto msg = w.ui->messages.zorpiBuildMessage("Toca el libro", "flying", 0, 0, "", o);
  ASSERT_TRUE(msg);
  auto circle = msg->child(msg->numChildren());
  ASSERT_EQ(circle->kind(), engine::DisplayObject::Kind::Circle);
  EXPECT_DOUBLE_EQ(circle->x, 300);
  EXPECT_DOUBLE_EQ(circle->y, 500);
  // The 120 given in the options is the diameter, hence a radius of 60.
  EXPECT_DOUBLE_EQ(static_cast<engine::ShapeObject&>(*circle).radius, 60);
  EXPECT_DOUBLE_EQ(circle->alpha, 0.01);
  EXPECT_FALSE(button(msg, "okButton")->isVisible);
  std::set<int> alphas;
  for (int i = 0; i < 40; ++i) {
    w.runFor(50);
    // Opacity is rounded to tenths, so 3 stands for 0.3 and 10 for full. Samples every 50 ms over
    // two seconds have to meet both ends of the pulse.
    alphas.insert(int(std::lround(circle->alpha * 10)));
  }
  EXPECT_TRUE(alphas.count(3) && alphas.count(10)) << "between 0.3 and full opacity";
  w.tap(300, 500);
  EXPECT_EQ(calls, 1);
  w.runFor(200);
  EXPECT_EQ(w.state.messageStatus, "cancel");
}

TEST(Messages, AutoHideNoticeFadesByItself) {
  UiWorld w;
  auto parent = w.rt->display.newGroup();
  double built = w.now();
  // The last two values are the times: the fade out starts 4000 ms after the notice was built and
  // lasts 3000, so it is half done at 5500 and over at 7000.
  w.ui->messages.autoHideNotice(parent.get(), "Narrado por Zorpi", {40, 2, 44, 4000, 3000});
  ASSERT_EQ(parent->numChildren(), 1);
  auto notice = parent->child(1);
  EXPECT_DOUBLE_EQ(notice->alpha, 0);
  EXPECT_DOUBLE_EQ(notice->x, 585);
  w.runUntil(built + 600 + kFrame);
  EXPECT_DOUBLE_EQ(notice->alpha, 1);
  w.runBefore(built + 4000);
  EXPECT_DOUBLE_EQ(notice->alpha, 1);
  w.runUntil(built + 5500);
  EXPECT_GT(notice->alpha, 0.3);
  EXPECT_LT(notice->alpha, 0.7);
  w.runUntil(built + 7000 + 2 * kFrame);
  EXPECT_EQ(parent->numChildren(), 0);
  // The notice does not take part in the status, so it neither blocks a message nor waits for an
  // open one.
  EXPECT_EQ(w.state.messageStatus, "cancel");
}

TEST(Messages, BorderedTextPutsTheFrontTextLast) {
  UiWorld w;
  zorpi::BorderedTextOptions o;
  o.offsetA = 3;
  o.offsetB = 2;
  auto g = w.ui->messages.zorpiBorderedText("Había una vez", 100, 200, 600, 0, "Bubblegum Sans", 40, "left", o);
  ASSERT_EQ(g->numChildren(), 5);
  // Four copies shifted by 3 and 2 around 100, 200 form the border, for example 100 - 3 = 97 and
  // 200 - 2 = 198. The unshifted front text comes last and so covers them.
  const double expect[5][2] = {{97, 198}, {97, 202}, {103, 202}, {103, 198}, {100, 200}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_DOUBLE_EQ(g->child(i + 1)->x, expect[i][0]) << i;
    EXPECT_DOUBLE_EQ(g->child(i + 1)->y, expect[i][1]) << i;
  }
  auto front = std::static_pointer_cast<engine::TextObject>(g->child(5));
  EXPECT_EQ(front->fill.color, (engine::Color{1, 1, 1, 1}));
  EXPECT_EQ(std::static_pointer_cast<engine::TextObject>(g->child(1))->fill.color, (engine::Color{0, 0, 0, 1}));
  EXPECT_EQ(w.state.messageStatus, "cancel");
}

namespace {
// A scene whose create step is supplied by the test. Without a function it does nothing, since
// calling an empty std::function would throw.
struct PlainScene : engine::Scene {
  std::function<void(PlainScene&)> onCreate;
  void create(engine::SceneEvent&) override {
    if (onCreate) onCreate(*this);
  }
};
}  // namespace

TEST(Messages, AMessageThatLeavesWithItsSceneFreesTheStatus) {
  UiWorld w;
  GroupPtr built;
  w.rt->scenes.registerScene("first", [] { return std::make_unique<PlainScene>(); });
  w.rt->scenes.registerScene("second", [&] {
    auto s = std::make_unique<PlainScene>();
    // The next scene may speak in its create, right after the old exit.
    s->onCreate = [&](PlainScene& me) {
      // The result is kept outside the scene, because a refusal gives null here and the test must
      // be able to see it.
      built = w.ui->messages.zorpiBuildMessage("Hola", "flying");
      if (built) me.view->insert(built);
    };
    return s;
  });
  w.rt->scenes.gotoScene("first");
  auto msg = build(w, "flying");
  ASSERT_TRUE(msg);
  // Inside the scene's view the message is removed together with the scene, without destroyMessage
  // being called.
  w.rt->scenes.current()->view->insert(msg);
  w.runFor(500);
  EXPECT_EQ(w.state.messageStatus, "waiting");
  w.rt->scenes.gotoScene("second", {"crossFade", 500, {}});
  // Checked without running a frame, so the status must be freed during the scene change itself
  // and not by a later frame.
  EXPECT_TRUE(built) << "the old scene's message no longer holds the status";
  EXPECT_EQ(w.state.messageStatus, "waiting");
  // Removing a waiting message's group without closing it frees the status too.
  built->removeSelf();
  // One frame is needed here, as nothing reports the removal and the message watcher has to notice
  // it.
  w.runFor(kFrame);
  EXPECT_EQ(w.state.messageStatus, "cancel");
  EXPECT_TRUE(build(w, "flying"));
}

TEST(Messages, MessageTimersEndWithTheMessage) {
  UiWorld w;
  size_t before = w.rt->timers.size();
  auto msg = build(w, "touchArea");
  w.runFor(500);
  msg->removeSelf();
  // Gives repeating timers time to notice that their message is gone. Fewer timers than before are
  // fine as well, since others may have run out meanwhile.
  w.runFor(3000);
  EXPECT_LE(w.rt->timers.size(), before) << "the jitter and the blink timers are gone";
}

TEST(Messages, AMessageWhoseStatusWasTakenStillClosesWithoutTouchingTheNewOne) {
  UiWorld w;
  auto first = build(w, "flying");
  ASSERT_TRUE(first);
  w.state.messageStatus = "cancel";  // a back key ends the wait at once
  w.runFor(kFrame);
  auto ok = button(first, "okButton");
  // The question can open because the status is free, although the first message is still on the
  // screen.
  auto next = build(w, "confirm", 0, 100);
  ASSERT_TRUE(next);
  next->toBack();  // the first message stays on top, within reach
  w.tap(*ok);
  // Long enough for the first message to finish closing, the moment at which it would otherwise
  // write its own answer over the question's "waiting".
  w.runFor(1000);
  EXPECT_TRUE(first->isRemoved());
  EXPECT_FALSE(next->isRemoved());
  EXPECT_EQ(w.state.messageStatus, "waiting") << "the open question keeps its status";
}
