/*
 * Checks widgets and audio completion by sending touches to a runtime and stepping its virtual
 * clock. The fixture gives every test a new runtime and a scratch folder with two button pictures,
 * and the drag tests add two drop targets and a log to it. A typical test notes the clock, sends
 * touches, runs frames up to a chosen time, then reads the widget's state or what its callbacks
 * recorded. Touches take effect at once, while animations and delayed actions need frames to run.
 * Times are therefore compared with the runtime's clock, not with real time.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_system.hpp"
#include "engine/audio/runtime_link.hpp"
#include "engine/widgets/button.hpp"
#include "engine/widgets/drag_drop.hpp"
#include "engine/widgets/press_animation.hpp"
#include "engine/widgets/progress_ring.hpp"
#include "engine/widgets/scroll_view.hpp"
#include "engine/widgets/tab_bar.hpp"
#include "tests/engine/audio/audio_files.hpp"
#include "tests/support/runtime.hpp"
#include "tests/support/temp_dir.hpp"

using namespace engine;
using testsupport::centre;
using testsupport::runUntil;
using testsupport::touch;

namespace {

class Widgets : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testsupport::testScratchDir("services");
    // The width of 300 is part of the expected figures: a press takes 12 units off the width, so
    // the scale drops by 12 / 300 = 0.04.
    ASSERT_TRUE(testsupport::writePng(file("button.png"), 300, 100));
    ASSERT_TRUE(testsupport::writePng(file("button-pressed.png"), 300, 100));
  }
  std::string file(const std::string& n) const { return (dir_ / n).string(); }

  // Created with the fixture object, before SetUp runs, so that members of derived fixtures can
  // already bind to it.
  std::unique_ptr<Runtime> rt_ = testsupport::makeRuntime();
  std::filesystem::path dir_;
};

// Pins down the order after a release: the button stays small for 100 ms, grows back by 260 ms,
// and only then, at 400 ms, runs onRelease. onEvent, by contrast, hears each phase as it happens.
TEST_F(Widgets, ButtonPressAnimationAndActionTiming) {
  std::vector<std::string> phases;
  // Negative means that the action has not run yet; the check before the 400 ms mark relies on it.
  double actedAt = -1;
  ButtonOptions o;
  o.id = "startButton";
  o.defaultFile = file("button.png");
  o.overFile = file("button-pressed.png");
  o.x = 400;
  o.y = 300;
  o.onEvent = [&](ButtonEvent& e) { phases.push_back(e.phase); };
  o.onRelease = [&](ButtonEvent& e) {
    EXPECT_EQ(e.id, "startButton");
    actedAt = rt_->clock.ms();
  };
  auto b = WidgetButton::create(*rt_, nullptr, o);
  rt_->frame();

  double pressAt = rt_->clock.ms();
  touch(*rt_, "began", 400, 300);
  EXPECT_TRUE(b->isPressed());
  touch(*rt_, "began", 400, 300);  // a second press does not shrink twice
  runUntil(*rt_, pressAt + 120);
  EXPECT_NEAR(b->xScale, 0.96, 1e-9);  // 12 units of a 300-unit width
  EXPECT_NEAR(b->yScale, 0.96, 1e-9);

  touch(*rt_, "moved", 700, 300);  // off the button: shows the default picture
  // Leaving the button clears the pressed state but does not end the touch: the next move comes
  // back over it, and the release there still counts.
  EXPECT_FALSE(b->isPressed());
  touch(*rt_, "moved", 410, 305);
  double releaseAt = rt_->clock.ms();
  touch(*rt_, "ended", 410, 305);
  runUntil(*rt_, releaseAt + 95);
  EXPECT_NEAR(b->xScale, 0.96, 1e-9);  // the growth waits 100 ms
  runUntil(*rt_, releaseAt + 260);
  EXPECT_NEAR(b->xScale, 1.0, 1e-9);
  // The fallback is true, so this passes only if the property is really stored as false; a missing
  // one would fail.
  EXPECT_FALSE(b->propOr<bool>("animated", true));
  testsupport::runBefore(*rt_, releaseAt + 400);
  EXPECT_LT(actedAt, 0);
  runUntil(*rt_, releaseAt + 450);
  EXPECT_GE(actedAt - releaseAt, 400);
  // The action runs in a frame, not between frames, so it may come up to one frame after the 400
  // ms; the extra 1 is slack.
  EXPECT_LT(actedAt - releaseAt, 400 + Runtime::kFrameMs + 1);
  // The repeated "began" is still reported, although it does not shrink the button again.
  EXPECT_EQ(phases, (std::vector<std::string>{"began", "began", "moved", "moved", "ended"}));
}

TEST_F(Widgets, ButtonReleasedOffItIsCancelledAndDoesNotAct) {
  bool acted = false;
  std::string last;
  ButtonOptions o;
  o.defaultFile = file("button.png");
  o.x = 400;
  o.y = 300;
  o.onEvent = [&](ButtonEvent& e) { last = e.phase; };
  o.onRelease = [&](ButtonEvent&) { acted = true; };
  auto b = WidgetButton::create(*rt_, nullptr, o);
  touch(*rt_, "began", 400, 300);
  touch(*rt_, "moved", 900, 700);
  touch(*rt_, "ended", 900, 700);  // the button kept the touch's focus
  EXPECT_EQ(last, "cancelled");
  // This is an absolute clock time, not an offset from the release. It has to leave more than the
  // 400 ms an action waits, or a button that wrongly acts would go unnoticed.
  runUntil(*rt_, 1000);
  EXPECT_FALSE(acted);
  EXPECT_NEAR(b->xScale, 1.0, 1e-9);  // grown back all the same
}

TEST_F(Widgets, PressAnimationStepFollowsTheUnscaledWidth) {
  auto small = rt_->display.newRect(nullptr, 100, 100, 120, 40);
  small->xScale = small->yScale = 2;
  animatePress(rt_->tweens, small);
  runUntil(*rt_, 150);
  // The step comes from the width of 120 before scaling: 12 / 120 = 0.1, so 2 becomes 1.9. Taken
  // from the 240 units seen on screen it would be 0.05.
  EXPECT_NEAR(small->xScale, 2 - 0.1, 1e-9);  // 12 / 120
  animateRelease(rt_->timers, rt_->tweens, small);
  runUntil(*rt_, 500);
  // The release returns to the scale held before the press, which is 2 here, not to 1.
  EXPECT_NEAR(small->xScale, 2, 1e-9);
}

// A tap that lands during the animation must not take the half-shrunk scale for the button's own.
// If it did, the button would end below 1.5, and the repeated rounds would make the loss add up.
TEST_F(Widgets, QuickDoubleTapsLeaveTheButtonAtItsOwnScale) {
  ButtonOptions o;
  o.defaultFile = file("button.png");
  o.x = 400;
  o.y = 300;
  auto b = WidgetButton::create(*rt_, nullptr, o);
  b->xScale = b->yScale = 1.5;
  rt_->frame();
  for (int i = 0; i < 3; ++i) {  // each second tap lands while the first still animates
    testsupport::tapAt(*rt_, 400, 300);
    rt_->frame();
    testsupport::tapAt(*rt_, 400, 300);
    // 500 ms outlasts the 100 ms wait and the growth after it, so each round starts from a button
    // at rest.
    runUntil(*rt_, rt_->clock.ms() + 500);
    EXPECT_NEAR(b->xScale, 1.5, 1e-9) << "after double tap " << i;
    EXPECT_NEAR(b->yScale, 1.5, 1e-9);
    EXPECT_FALSE(b->propOr<bool>("animated", true));
  }
}

class DragAndDrop : public Widgets {
 protected:
  void SetUp() override {
    Widgets::SetUp();
    a_ = rt_->display.newRect(nullptr, 300, 300, 100, 100);
    b_ = rt_->display.newRect(nullptr, 700, 300, 100, 100);
    dd_.addTarget(a_, handlers("A", true));
    dd_.addTarget(b_, handlers("B", false));
  }
  // Builds handlers that write each call to the log, so a test can compare the whole order of
  // calls. The name is captured by value because the parameter is gone once this returns.
  DropHandlers handlers(std::string name, bool accept) {
    DropHandlers h;
    h.onStart = [this, name](DragEvent&) { log_.push_back("start " + name); };
    // The comma operator logs first and then returns accept; that result decides whether a drop on
    // the target counts.
    h.onEnter = [this, name, accept](DragEvent&) { return log_.push_back("enter " + name), accept; };
    h.onExit = [this, name](DragEvent&) { log_.push_back("exit " + name); };
    h.onDrop = [this, name](DragEvent& e) {
      log_.push_back("drop " + name);
      dropSource_ = e.source;
    };
    h.onStop = [this, name](DragEvent&) { log_.push_back("stop " + name); };
    return h;
  }
  ObjectPtr a_, b_;
  // The reference is valid here because the base class, with its runtime, is built before this
  // member and destroyed after it.
  DragDropManager dd_{*rt_};
  std::vector<std::string> log_;
  DisplayObject* dropSource_ = nullptr;
};

TEST_F(DragAndDrop, EnterExitAndDropOnTheAcceptingTarget) {
  auto feather = rt_->display.newRect(nullptr, 0, 0, 40, 80);
  auto owner = rt_->display.newRect(nullptr, 100, 700, 50, 50);
  touch(*rt_, "began", 100, 700);
  // The last braces hold the alpha and the offset from the finger: 100 + 18 = 118 and 700 - 20 =
  // 680. The owner is what onDrop later receives as the source.
  ASSERT_TRUE(dd_.dragProxy(feather, {"began", 100, 700, 100, 700, 0, 0, nullptr, false}, {0.7, 18, -20}, owner.get()));
  EXPECT_TRUE(dd_.isDragging());
  EXPECT_DOUBLE_EQ(feather->alpha, 0.7);
  EXPECT_DOUBLE_EQ(feather->x, 118);  // held at the offset from the finger
  EXPECT_DOUBLE_EQ(feather->y, 680);

  touch(*rt_, "moved", 700, 310);  // onto B, which refuses
  touch(*rt_, "moved", 290, 290);  // onto A, which accepts
  EXPECT_EQ(dd_.targetUnderFinger(), a_.get());
  touch(*rt_, "ended", 295, 295);
  // Both targets hear start and stop, in the order they were added, whether or not the finger
  // reached them. A drop takes the place of the exit from A.
  EXPECT_EQ(log_, (std::vector<std::string>{"start A", "start B", "enter B", "exit B", "enter A", "drop A", "stop A",
                                            "stop B"}));
  EXPECT_EQ(dropSource_, owner.get());
  EXPECT_FALSE(dd_.isDragging());
  EXPECT_TRUE(feather->isRemoved());  // a dropped picture goes at once
}

TEST_F(DragAndDrop, ARefusedOrMissedDropSendsThePictureBack) {
  auto feather = rt_->display.newRect(nullptr, 0, 0, 40, 80);
  touch(*rt_, "began", 100, 700);
  ASSERT_TRUE(dd_.dragProxy(feather, {"began", 100, 700, 100, 700, 0, 0, nullptr, false}));
  touch(*rt_, "moved", 700, 300);
  touch(*rt_, "ended", 700, 300);  // on B, which did not accept
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "drop B"), 0);
  EXPECT_EQ(log_.back(), "stop B");
  // Right after the release the picture still exists, on its way back; it is removed only when
  // that movement ends, within 300 ms.
  EXPECT_FALSE(feather->isRemoved());
  runUntil(*rt_, rt_->clock.ms() + 300);
  EXPECT_TRUE(feather->isRemoved());
}

TEST_F(DragAndDrop, AnObjectDraggedItselfGoesBackHomeAndHiddenTargetsAreSkipped) {
  auto group = rt_->display.newGroup(nullptr);
  group->x = 50;  // the object's parent is moved: the drag follows the finger on screen all the same
  auto counter = rt_->display.newRect(group.get(), 100, 700, 60, 60);
  b_->isVisible = false;
  bool handledBelow = false;
  counter->addTouchListener([&](TouchEvent&) { return handledBelow = true; });
  touch(*rt_, "began", 150, 700);
  ASSERT_TRUE(dd_.dragObject(counter, {"moved", 150, 700, 150, 700, 0, 0, nullptr, false}));
  // Cleared because the first touch may have reached the listener before the drag began; only the
  // moves after this matter.
  handledBelow = false;
  touch(*rt_, "moved", 700, 300);
  EXPECT_FALSE(handledBelow);  // the drag holds the touch
  // The group is shifted by 50, so the screen position 700 is 650 in the parent's own coordinates.
  EXPECT_DOUBLE_EQ(counter->x, 650);
  EXPECT_EQ(dd_.targetUnderFinger(), nullptr);  // B is hidden
  touch(*rt_, "moved", 300, 300);
  touch(*rt_, "ended", 300, 300);
  EXPECT_EQ(log_.back(), "stop B");
  EXPECT_NE(std::find(log_.begin(), log_.end(), "drop A"), log_.end());
  // Unlike a proxy picture, the object itself returns to its starting place and stays alive even
  // after A accepted the drop.
  EXPECT_DOUBLE_EQ(counter->x, 100);
  EXPECT_DOUBLE_EQ(counter->y, 700);
  EXPECT_FALSE(counter->isRemoved());
}

TEST_F(Widgets, ProgressRingAnimatesToAPositionAndEndsExactly) {
  ProgressRingOptions o;
  o.radius = 100;
  o.time = 40000;
  o.position = 0.25;
  auto ring = ProgressRing::create(*rt_, nullptr, o);
  EXPECT_DOUBLE_EQ(ring->position(), 0.25);
  auto arc = std::dynamic_pointer_cast<LineObject>(ring->findByName("progressArc"));
  ASSERT_TRUE(arc);
  EXPECT_EQ(arc->points.size(), 31u);  // a quarter of 120 segments, plus the start
  // The stroke is centred on its path, so a ring of radius 100 and depth 25 has its path at 100 -
  // 12.5 = 87.5.
  EXPECT_DOUBLE_EQ(arc->strokeWidth, 25);
  // The quarter ends at the right-hand side, along the middle of the depth.
  EXPECT_NEAR(arc->x + arc->points.back().x, 87.5, 1e-9);
  EXPECT_NEAR(arc->y + arc->points.back().y, 0, 1e-9);

  double t0 = rt_->clock.ms();
  ring->goTo(0.75, 1000);
  runUntil(*rt_, t0 + 500);
  // Half of the way from 0.25 to 0.75. The ring moves 0.0005 each millisecond, so the tolerance of
  // 0.03 allows for 60 ms.
  EXPECT_NEAR(ring->position(), 0.5, 0.03);
  runUntil(*rt_, t0 + 1050);
  EXPECT_DOUBLE_EQ(ring->position(), 0.75);
  EXPECT_FALSE(ring->isAnimating());

  ring->goTo(1.0);  // no time: the share of a full ring's 40 s
  // The remaining quarter takes 0.25 * 40000 = 10000 ms, so the ring is not full after 9900 ms and
  // is full after 10100.
  runUntil(*rt_, rt_->clock.ms() + 9900);
  EXPECT_LT(ring->position(), 1.0);
  runUntil(*rt_, rt_->clock.ms() + 200);
  EXPECT_DOUBLE_EQ(ring->position(), 1.0);
  ring->setPosition(0);
  EXPECT_FALSE(arc->isVisible);
}

// Tabs are numbered from 1. A press selects on "began" already, so no release is sent.
TEST_F(Widgets, TabBarSelectsOnPressAndRunsTheTabAction) {
  std::vector<std::string> pressed;
  TabBarOptions o;
  o.left = 100;
  o.top = 600;
  o.width = 900;
  o.height = 150;
  o.selectedMiddleFile = file("button-pressed.png");
  o.selectedFrameWidth = 300;
  o.selectedFrameHeight = 150;
  for (const char* id : {"think", "talk", "act"}) {
    TabButtonOptions t;
    t.id = id;
    t.label = id;
    t.defaultFile = file("button.png");
    t.overFile = file("button-pressed.png");
    t.width = t.height = 100;
    // The conversion to std::string compares the text; two char pointers would compare addresses.
    t.selected = std::string(id) == "think";
    t.onPress = [&pressed](TabEvent& e) { pressed.push_back(e.id); };
    o.buttons.push_back(t);
  }
  auto bar = TabBar::create(*rt_, nullptr, o);
  EXPECT_EQ(bar->selected(), 1);
  EXPECT_TRUE(pressed.empty());  // the starting selection is not a press
  Point talk = centre(*bar->tab(2));
  // Three tabs share the width of 900, so the second is centred at its middle, 450 from the left
  // edge at 100.
  EXPECT_NEAR(talk.x, 100 + 450, 1);
  touch(*rt_, "began", talk.x, talk.y);
  EXPECT_EQ(bar->selected(), 2);
  EXPECT_EQ(pressed, std::vector<std::string>{"talk"});
  EXPECT_NEAR(centre(*bar->findByName("tabBarSelectedFrame")).x, talk.x, 1);
  // Without the second argument the selection changes silently; with true the tab's action runs,
  // even though tab 3 is already selected.
  bar->setSelected(3);
  EXPECT_EQ(bar->selected(), 3);
  EXPECT_EQ(pressed.size(), 1u);
  bar->setSelected(3, true);
  EXPECT_EQ(pressed.back(), "act");
}

TEST_F(Widgets, ScrollViewDragsItsContentWithinTheEdges) {
  ScrollViewOptions o;
  o.left = 10;
  o.top = 10;
  o.width = 800;
  o.height = 500;
  o.backgroundColor = Color{0, 0, 0, 1};
  o.horizontalScrollDisabled = true;
  auto view = ScrollView::create(*rt_, nullptr, o);
  // Ten rows of 100, centred at 50, 150 and so on, fill the content from 0 to 1000 without gaps.
  for (int i = 0; i < 10; ++i) view->insertContent(rt_->display.newRect(nullptr, 400, 50 + 100 * i, 700, 100));
  touch(*rt_, "began", 400, 400);
  touch(*rt_, "moved", 380, 200);
  EXPECT_DOUBLE_EQ(view->contentPosition().y, 200);
  EXPECT_DOUBLE_EQ(view->contentPosition().x, 0);  // horizontal scrolling is off
  // The finger is now 1200 above where it pressed, but the position stops at 1000 - 500 = 500.
  touch(*rt_, "moved", 380, -800);
  EXPECT_DOUBLE_EQ(view->contentPosition().y, 500);  // 1000 of content in a 500 view
  touch(*rt_, "ended", 380, -800);
  view->scrollToPosition(0, -50);
  EXPECT_DOUBLE_EQ(view->contentPosition().y, 0);

  // A row that handles its own touches hands a drag over to the view.
  auto row = std::dynamic_pointer_cast<DisplayObject>(view->content().child(1));
  row->addTouchListener([&](TouchEvent& e) {
    if (e.phase == "moved") view->takeFocus(e);
    return true;
  });
  touch(*rt_, "began", 400, 60);
  touch(*rt_, "moved", 400, 50);
  touch(*rt_, "moved", 400, 0);
  // The drag counts from the move that handed it over, at 50, not from the press at 60: 50 - 0 =
  // 50.
  EXPECT_DOUBLE_EQ(view->contentPosition().y, 50);
  touch(*rt_, "ended", 400, 0);
}

TEST_F(Widgets, AudioOnTheFrameLoopFollowsTheVirtualClock) {
  std::string wav = file("beep.wav");
  ASSERT_TRUE(testaudio::writeTone(wav, 500));
  audio::AudioSystem audio;
  audio::attachToRuntime(*rt_, audio);
  auto s = audio.loadSound(wav);
  ASSERT_TRUE(s);
  double doneAt = -1;
  audio::PlayOptions o;
  o.onComplete = [&](const audio::CompletionEvent&) { doneAt = rt_->clock.ms(); };
  audio.play(s.clip, o);
  // No frame runs between the play call and this line, so this is the moment the sound started.
  double start = rt_->clock.ms();
  testsupport::runBefore(*rt_, start + 500);
  EXPECT_LT(doneAt, 0);
  runUntil(*rt_, start + 560);
  // Also fails if the sound never completed, since doneAt would still be -1.
  EXPECT_GE(doneAt - start, 500);
  EXPECT_EQ(audio::dumpChannels(audio)["channels"].size(), 0u);
}

}  // namespace
