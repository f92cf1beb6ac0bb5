#include "ui/message.hpp"

#include <algorithm>
#include <cmath>

#include "engine/io/log.hpp"
#include "engine/text/paragraph.hpp"
#include "engine/widgets/button.hpp"
#include "ui/display_util.hpp"

namespace zorpi {

using engine::BaseDir;
using engine::Color;
using engine::GroupPtr;
using engine::ObjectPtr;
using engine::Paint;
using engine::TweenParams;

namespace {
constexpr double kDesignWidth = 1170, kDesignHeight = 825;
const Color kTextGreen{0, 103 / 255.f, 0, 1};
const Color kTextGrey{220 / 255.f, 220 / 255.f, 220 / 255.f, 1};

bool isModalStyle(const std::string& style) { return style != "large"; }

bool isKnownStyle(const std::string& style) {
  return style == "flying" || style == "showAndHide" || style == "confirm" || style == "notEnough" || style == "large";
}

// Runs `step` on `obj` every `ms` (`iterations` times, 0 for ever); the timer
// stops itself once the object is gone or removed.
void repeatWhileShown(engine::TimerScheduler& timers, const ObjectPtr& obj, double ms, int iterations,
                      std::function<void(const ObjectPtr&)> step) {
  std::weak_ptr<engine::DisplayObject> weak = obj;
  auto timer = std::make_shared<engine::TimerHandle>();
  *timer = timers.performWithDelay(
      ms,
      [weak, timer, step = std::move(step)] {
        auto o = weak.lock();
        if (!o || o->isRemoved()) {
          timer->cancel();
          return;
        }
        step(o);
      },
      iterations);
}
}  // namespace

// Where the parts of a message go, from the design frame and the visible area.
struct MessageService::Geometry {
  double w, h, left, top, width, height;
  double cx, bw, bh;
  double okX, okY, cancelX;
  Geometry(const GlobalState& s, const engine::ContentArea& a)
      : w(s.w), h(s.h), left(a.screenLeft()), top(a.screenTop()), width(a.screenWidth()), height(a.screenHeight()) {
    cx = 0.5 * w;
    bw = 0.44 * w;
    bh = 0.368 * h;
    okX = cx + 0.38 * bw - left / 2;
    okY = 0.42 * h + 0.46 * bh - top;
    cancelX = cx + 0.1 * bw - left / 2;
  }
  // The mascot's corners: top-left, top-right, bottom-left, bottom-right.
  engine::Point corner(int i) const {
    switch (i) {
      case 0: return {cx - 0.6 * bw, 0.25 * h};
      case 1: return {cx + 0.6 * bw, 0.25 * h};
      case 2: return {cx - 0.6 * bw, 0.7 * h};
      default: return {cx + 0.75 * bw, 0.7 * h};
    }
  }
};

MessageService::MessageService(engine::Runtime& rt, GlobalState& state, ButtonKit& buttons, PointsCounters& counters,
                               RandomSource& random)
    : rt_(rt), state_(state), buttons_(buttons), counters_(counters), random_(random) {
  // A modal message that goes away with its scene, unclosed, must not keep
  // every later message out for the rest of the run.
  watchId_ = rt_.frames.add([this](const engine::FrameEvent&) {
    dropDeadMessage();
    refitDimLayers();
  });
}

MessageService::~MessageService() { rt_.frames.remove(watchId_); }

bool MessageService::isAlive(const GroupPtr& msg) const {
  const auto& stage = rt_.display.stage();
  if (!msg || !isAttachedTo(*msg, *stage.root)) return false;
  // Inside a scene's view it lives as long as that scene is the current one.
  const engine::DisplayObject* p = msg.get();
  while (p->parent() && p->parent() != stage.scenes.get()) p = p->parent();
  if (p->parent() != stage.scenes.get()) return true;  // on the stage, outside scenes
  engine::Scene* scene = rt_.scenes.current();
  return scene && scene->view.get() == p;
}

void MessageService::dropDeadMessage() {
  if (!current_ || isAlive(current_)) return;
  if (currentIsModal_ && state_.messageStatus == "waiting") state_.messageStatus = "cancel";
  current_.reset();
  currentIsModal_ = false;
}

double MessageService::messageTextSize() const {
  double shortSide = std::min(rt_.area.pixelWidth, rt_.area.pixelHeight);
  if (shortSide <= 0) shortSide = kDesignHeight;
  return std::round(state_.fontSizeScale * 26 * std::pow(kDesignHeight / shortSide, 0.1));
}

void MessageService::coverScreen(engine::DisplayObject& dim) const {
  auto& area = rt_.area;
  dim.x = area.screenLeft();
  dim.y = area.screenTop();
  dim.width = 1.5 * area.screenWidth();
  dim.height = 1.5 * area.screenHeight();
}

void MessageService::refitDimLayers() {
  const std::pair<int, int> size{rt_.area.pixelWidth, rt_.area.pixelHeight};
  if (size == fittedSize_) return;
  fittedSize_ = size;
  std::erase_if(dims_, [this](const std::weak_ptr<engine::DisplayObject>& weak) {
    auto dim = weak.lock();
    if (!dim || dim->isRemoved()) return true;
    coverScreen(*dim);
    return false;
  });
}

ObjectPtr MessageService::buildDimLayer(engine::Group* msg, const std::string& style) {
  auto dim = rt_.display.newRect(msg, 0, 0, 0, 0);
  dim->anchorX = dim->anchorY = 0;
  // It covers the visible screen, and again whenever the window changes size:
  // a layer left at the old size would dim one letterbox bar and not the other.
  refitDimLayers();  // the others first, should the window have changed this frame
  coverScreen(*dim);
  std::erase_if(dims_, [](const std::weak_ptr<engine::DisplayObject>& d) { return d.expired(); });
  dims_.push_back(dim);
  if (style == "large") {
    dim->alpha = 0;  // touches reach the scene below
    return dim;
  }
  dim->fill = Paint::solid({0.78f, 0.78f, 0.78f, 1});
  dim->alpha = 0.4;
  dim->addTapListener([](engine::TapEvent&) { return true; });
  return dim;
}

GroupPtr MessageService::buildFrame(engine::Group* msg, const Geometry& g, ObjectPtr* inner, bool large) {
  auto& display = rt_.display;
  auto frame = display.newGroup(msg);
  auto box = [&](double bw, double bh, Color stroke) {
    auto r = display.newRoundedRect(frame.get(), 0.5 * g.w, 0.42 * g.h, bw, bh, 12);
    r->strokeWidth = 12;
    r->strokeColor = stroke;
    r->fill = Paint::solid({1, 1, 1, 1});
    return r;
  };
  box(0.45 * g.w, 0.38 * g.h, Color{100 / 255.f, 100 / 255.f, 100 / 255.f, 100 / 255.f});
  if (large) buildLargeEyes(frame);
  *inner = box(0.44 * g.w, 0.368 * g.h, Color{0, 0, 0, 0});
  // The 1170 by 825 design frame fills the visible screen.
  frame->xScale = g.width / kDesignWidth;
  frame->yScale = g.height / kDesignHeight;
  frame->x = g.left;
  frame->y = 0;
  return frame;
}

void MessageService::buildLargeEyes(const GroupPtr& frame) {
  auto& display = rt_.display;
  auto whites = display.newImage(frame.get(), "loading-zorpi-fondo-ojos.png", BaseDir::Resource);
  auto eyes = display.newImage(frame.get(), "loading-zorpi-ojos.png", BaseDir::Resource);
  auto mascot = display.newImage(frame.get(), "loading-zorpi-v2.png", BaseDir::Resource);
  if (!mascot) return;
  // The mascot's bottom-left corner is the frame's bottom-left corner.
  double x0 = mascot->width / 2, y0 = kDesignHeight - mascot->height / 2;
  for (auto& o : {ObjectPtr(whites), ObjectPtr(eyes), ObjectPtr(mascot)})
    if (o) {
      o->x = x0;
      o->y = y0;
    }
  if (!eyes) return;
  repeatWhileShown(rt_.timers, eyes, 2000, 200, [this, x0, y0](const ObjectPtr& e) {
    double r1 = random_.uniform(), r2 = random_.uniform(), r3 = random_.uniform(), r4 = random_.uniform();
    TweenParams p;
    p.time = 200;
    p.props = {{"x", x0 + 30 * (r1 * r2 - 0.2)}, {"y", y0 + 30 * (r3 * r4 - 0.8)}};
    rt_.tweens.to(e, p);
  });
}

GroupPtr MessageService::buildText(engine::Group* msg, const std::string& text, const Geometry& g) {
  auto& display = rt_.display;
  auto group = display.newGroup(msg);
  engine::ParagraphStyle style;
  style.charsPerLine = 35;
  style.font = "McLaren";
  style.size = messageTextSize();
  style.lineHeight = 2;
  style.align = "center";
  struct Copy {
    Color color;
    double dx, dy;
  };
  // Bottom to top: the grey shadow, then the green face.
  for (const Copy& c : {Copy{kTextGrey, 4, 4}, Copy{kTextGrey, 3, 3}, Copy{kTextGreen, 1, 1}, Copy{kTextGreen, 0, 0}}) {
    style.color = c.color;
    auto para = engine::newParagraph(display, group.get(), text, style);
    para->x = c.dx;
    para->y = c.dy;
  }
  engine::Bounds b = ownBounds(*group);
  double middle = b.empty ? 0 : (b.yMin + b.yMax) / 2;
  group->x = 0.495 * g.w;
  group->y = 0.38 * g.h - g.top - middle;
  return group;
}

void MessageService::buildMascot(const GroupPtr& msg, const Geometry& g, double a, double b) {
  auto& display = rt_.display;
  auto sheet = display.newImageSheet("sprites/zorpi-sprite-600x220-v2.png", BaseDir::Resource, 200, 220, 3);
  engine::SpriteSequence seq;
  seq.name = "zorpi";
  seq.start = 1;
  seq.count = 3;
  seq.time = 150;
  seq.loopCount = 0;
  seq.bounce = true;
  auto mascot = display.newSprite(msg.get(), sheet, {seq});
  if (!mascot) return;
  mascot->setSequence("zorpi");
  mascot->play();
  mascot->xScale = -1.5;
  mascot->yScale = 1.5;
  if (a == 0 && b == 0) {
    double r = random_.uniform();
    int corner = r < 0.25 ? 0 : r < 0.5 ? 1 : r < 0.75 ? 2 : 3;
    engine::Point p = g.corner(corner);
    mascot->x = p.x;
    mascot->y = p.y;
  } else {
    mascot->x = a;
    mascot->y = b;
  }
  // The jitter: a small random step every 100 ms while the mascot is shown.
  repeatWhileShown(rt_.timers, mascot, 100, 0, [this](const ObjectPtr& m) {
    TweenParams p;
    p.time = 100;
    p.props = {{"x", 1.5 * (2 * random_.uniform() - 1)}, {"y", 3 * (2 * random_.uniform() - 1)}};
    rt_.tweens.by(m, p);
  });
}

void MessageService::onRuleTouch(const GroupPtr& msg, const ObjectPtr& obj, const std::string& phase, bool releaseLike,
                                 const std::string& finalStatus) {
  if (flagOf(*msg, "closing")) return;  // a message closes once
  // Press phases, and every phase while a tutorial highlight runs, only press.
  if (!releaseLike || phase == "began" || phase == "press" || state_.waitingForTransition) {
    buttons_.animatePress(obj);
    return;
  }
  buttons_.animateRelease(obj);
  setFlag(*msg, "closing", true);
  std::weak_ptr<engine::Group> weak = msg;
  rt_.timers.performWithDelay(kReleaseDelayMs, [this, weak, finalStatus] {
    if (auto m = weak.lock()) closeMessageOf(m, finalStatus);
  });
}

void MessageService::addTouchRule(const GroupPtr& msg, const ObjectPtr& obj, const std::string& finalStatus) {
  std::weak_ptr<engine::Group> wm = msg;
  std::weak_ptr<engine::DisplayObject> wo = obj;
  obj->addTouchListener([this, wm, wo, finalStatus](engine::TouchEvent& e) {
    auto m = wm.lock();
    auto o = wo.lock();
    if (!m || !o) return true;
    if (e.phase == "moved" || e.phase == "cancelled") return true;
    onRuleTouch(m, o, e.phase, e.phase == "ended" || e.phase == "release", finalStatus);
    return true;
  });
}

ObjectPtr MessageService::buildButton(const GroupPtr& msg, const std::string& file, const std::string& id, double x,
                                      double y, bool questionOk, const std::string& finalStatus) {
  engine::ButtonOptions o;
  o.id = id;
  o.defaultFile = file;
  o.width = 0.08 * state_.w;
  o.height = 0.1 * state_.h;
  o.x = x;
  o.y = y;
  o.animate = false;  // the message's own touch rule animates it
  std::weak_ptr<engine::Group> wm = msg;
  o.onEvent = [this, wm, questionOk, finalStatus](engine::ButtonEvent& be) {
    auto m = wm.lock();
    if (!m || !be.target) return;
    ObjectPtr self = be.target->shared_from_this();
    const std::string& ph = be.phase;
    // The question's OK counts every phase but the press phases as its release,
    // as the dialogs have always done: a touch that slides off it, or that the
    // button reports as "cancelled", still confirms. Cancel and the plain OK
    // take only a release on themselves.
    bool release = questionOk ? !(ph == "began" || ph == "press" || ph == "moved") : (ph == "ended" || ph == "release");
    if (!release && !questionOk && ph != "began" && ph != "press") return;  // moved, cancelled: nothing
    onRuleTouch(m, self, ph, release, finalStatus);
  };
  return engine::WidgetButton::create(rt_, msg.get(), std::move(o));
}

GroupPtr MessageService::zorpiBuildMessage(const std::string& text, const std::string& styleIn, double a, double b,
                                           const std::string& picture, std::optional<MessageOptions> options) {
  dropDeadMessage();
  if (state_.messageStatus != "cancel") return nullptr;
  const std::string style = styleIn.empty() ? "flying" : styleIn;
  // A style with no way to close it would leave a dim layer that takes every
  // touch for good: it shows nothing and leaves the status alone.
  if (!isKnownStyle(style)) {
    engine::logLine("zorpiBuildMessage: unknown style \"" + style + "\"; nothing is shown");
    return nullptr;
  }
  Geometry g(state_, rt_.area);
  auto& display = rt_.display;

  auto msg = display.newGroup();
  msg->name = "zorpiMessage:" + style;
  msg->props["style"] = style;
  auto dim = buildDimLayer(msg.get(), style);
  current_ = msg;
  currentIsModal_ = isModalStyle(style);

  ObjectPtr inner;
  auto frame = buildFrame(msg.get(), g, &inner, style == "large");
  auto textGroup = buildText(msg.get(), text, g);

  if (style == "flying" || style == "showAndHide") {
    buildMascot(msg, g, a, b);
    auto ok = buildButton(msg, "ok-button.png", "okButton", g.okX, g.okY, false, "cancel");
    bool area = style == "flying" && options && options->touchArea;
    if (style == "showAndHide" || area) {
      ok->isVisible = false;
      if (auto* button = dynamic_cast<engine::WidgetButton*>(ok.get())) button->setEnabled(false);
    } else {
      addTouchRule(msg, inner, "cancel");
    }
    dim->addTouchListener([](engine::TouchEvent&) { return true; });
    if (!picture.empty()) {
      if (auto pic = display.newImage(msg.get(), picture, BaseDir::Resource)) {
        counters_.placeScores("centerMagic", *pic, ReferenceBox{0.42 * g.h, 0.368 * g.h});
        textGroup->y += 0.052 * g.h;
      }
    }
    if (area) {
      const auto& ta = *options->touchArea;
      auto circle = display.newCircle(msg.get(), ta.xPos, ta.yPos, ta.areaRadius / 2);
      circle->fill = Paint::solid({0.45f, 0.71f, 0.35f, 0.3f});
      circle->alpha = 0.01;
      if (ta.areaFunction) circle->addTouchListener(ta.areaFunction);
      repeatWhileShown(rt_.timers, circle, 400, 0, [this](const ObjectPtr& c) { buttons_.zorpiBlink(c, 400); });
    }
    if (style == "showAndHide") {
      double displayTime = options && options->displayTime ? *options->displayTime : 5000;
      double hideTime = options && options->hideTime ? *options->hideTime : 3000;
      fadeInHoldOut(msg, displayTime, hideTime);
      std::weak_ptr<engine::Group> weak = msg;
      // Ends only its own message: one closed earlier leaves a later one alone.
      rt_.timers.performWithDelay(displayTime + hideTime, [this, weak] {
        auto m = weak.lock();
        if (!m || m != current_) return;
        state_.messageStatus = "cancel";
        current_.reset();
        currentIsModal_ = false;
        m->removeSelf();
      });
    }
    state_.messageStatus = "waiting";
  } else if (style == "confirm" || style == "notEnough") {
    bool question = style == "confirm";
    if (a > 0 || b > 0) {
      auto pair = counters_.buildScores(a, b, nullptr);
      msg->insert(pair.fantasy);
      msg->insert(pair.magicInk);
      ReferenceBox box{0.42 * g.h, 0.368 * g.h};
      if (a <= 0) {
        pair.fantasy->isVisible = false;
        counters_.placeScores("centerMagic", *pair.magicInk, box);
      } else if (b <= 0) {
        pair.magicInk->isVisible = false;
        counters_.placeScores("centerFantasy", *pair.fantasy, box);
      } else {
        counters_.placeScores(*pair.magicInk, *pair.fantasy, box);
      }
    }
    buildButton(msg, "ok-button.png", "confirmButton", g.okX, g.okY, true, question ? "confirmed" : "cancel");
    buildButton(msg, "cancel-button.png", "cancelButton", g.cancelX, g.okY, false, "cancel");
    // A touch beside the box answers a question with Cancel; on a notice it
    // is only swallowed, as a touch on the box always is.
    std::weak_ptr<engine::Group> wm = msg;
    std::weak_ptr<engine::DisplayObject> wi = inner, wd = dim;
    dim->addTouchListener([this, wm, wi, wd, question](engine::TouchEvent& e) {
      auto m = wm.lock();
      auto i = wi.lock();
      auto d = wd.lock();
      if (!question || !m || !i || !d) return true;
      if (i->contentBounds().contains({e.x, e.y})) return true;
      if (e.phase == "moved" || e.phase == "cancelled") return true;
      onRuleTouch(m, d, e.phase, e.phase == "ended" || e.phase == "release", "cancel");
      return true;
    });
    state_.messageStatus = "waiting";
  } else {
    // "large" (the only style left): no buttons and no status; it stays until
    // its scene removes it.
    (void)frame;
  }

  // Small screens get a slightly larger message.
  int longSide = std::max(rt_.area.pixelWidth, rt_.area.pixelHeight);
  if (longSide > 0 && longSide < 1100) {
    double s = std::pow(kDesignWidth / longSide, 0.1);
    msg->xScale = msg->yScale = s;
    msg->x = msg->y = 0;
  }
  return msg;
}

void MessageService::closeMessage(const std::string& finalStatus) {
  if (current_) closeMessageOf(current_, finalStatus);
}

void MessageService::closeMessageOf(const GroupPtr& msg, const std::string& finalStatus) {
  // A message that is no longer the current one (its status was taken away
  // from outside) still fades and goes, leaving the status alone.
  if (!msg || flagOf(*msg, "faded")) return;
  setFlag(*msg, "closing", true);
  setFlag(*msg, "faded", true);
  rt_.input.clearAllFocus();
  std::string status = finalStatus.empty() ? "cancel" : finalStatus;
  std::weak_ptr<engine::Group> weak = msg;
  TweenParams p;
  p.time = kCloseFadeMs;
  p.props = {{"alpha", 0}};
  p.onComplete = [this, weak, status](engine::DisplayObject*) {
    auto m = weak.lock();
    if (!m) return;
    if (m == current_) {
      state_.messageStatus = status;
      current_.reset();
      currentIsModal_ = false;
    }
    m->removeSelf();
  };
  rt_.tweens.to(msg, p);
}

void MessageService::fadeInHoldOut(const ObjectPtr& obj, double displayTime, double hideTime) {
  if (!obj) return;
  // Opacity rises by 1/600 per ms and holds at full from 600 ms on.
  TweenParams in;
  in.time = displayTime;
  in.props = {{"alpha", displayTime / 600}};
  std::weak_ptr<engine::DisplayObject> weak = obj;
  in.onComplete = [this, weak, hideTime](engine::DisplayObject*) {
    auto o = weak.lock();
    if (!o) return;
    TweenParams out;
    out.time = hideTime;
    out.props = {{"alpha", 0}};
    out.onComplete = [](engine::DisplayObject* d) {
      if (d) d->removeSelf();
    };
    rt_.tweens.to(o, out);
  };
  rt_.tweens.to(obj, in);
}

GroupPtr MessageService::zorpiBorderedText(const std::string& text, double x, double y, double width, double height,
                                           const std::string& font, double size, const std::string& align,
                                           BorderedTextOptions o) {
  auto& display = rt_.display;
  auto group = display.newGroup();
  double a = o.offsetA, b = o.offsetB;
  auto copy = [&](double px, double py, Color c) {
    auto t = display.newText(group.get(), text, px, py, font, size, width, height, align);
    t->fill = Paint::solid(c);
    t->anchorY = 0;  // the group hangs from its top
    return t;
  };
  copy(x - a, y - b, o.backColor);
  copy(x - a, y + b, o.backColor);
  copy(x + a, y + b, o.backColor);
  copy(x + a, y - b, o.backColor);
  copy(x, y, o.frontColor);
  return group;
}

void MessageService::autoHideNotice(engine::Group* parent, const std::string& text, NoticeOptions o) {
  auto& display = rt_.display;
  double w = state_.w, h = state_.h;
  auto notice = display.newGroup(parent);
  auto band = display.newRect(notice.get(), -0.4 * w, 0, 0.8 * w, 0.15 * h);
  band->anchorX = band->anchorY = 0;
  band->fill = Paint::solid({0, 0, 0, 1});
  band->alpha = 150 / 255.0;
  engine::ParagraphStyle style;
  style.charsPerLine = o.paragraphWidth;
  style.font = "McLaren";
  style.size = o.size;
  style.lineHeight = o.lineHeight;
  style.align = "center";
  style.color = kTextGrey;
  auto para = engine::newParagraph(display, notice.get(), text, style);
  engine::Bounds pb = ownBounds(*para);
  para->x = 0;
  para->y = pb.empty ? 0 : -(pb.yMin + pb.yMax) / 2;
  engine::Bounds nb = ownBounds(*notice);
  notice->x = rt_.area.contentWidth / 2;
  notice->y = 0.5 * h - nb.height() / 2;
  notice->alpha = 0;
  fadeInHoldOut(notice, o.displayTime, o.hideTime);
}

}  // namespace zorpi
