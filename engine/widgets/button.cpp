#include "engine/widgets/button.hpp"

#include "engine/runtime.hpp"
#include "engine/widgets/press_animation.hpp"
#include "engine/widgets/widget_parts.hpp"

namespace engine {

std::shared_ptr<WidgetButton> WidgetButton::create(Runtime& rt, Group* parent, ButtonOptions opts) {
  std::shared_ptr<WidgetButton> b(new WidgetButton(rt));
  b->name = "widgetButton:" + opts.id;
  b->opts_ = std::move(opts);
  const ButtonOptions& o = b->opts_;
  Display& d = rt.display;
  b->defaultView_ = widgetPicture(d, b.get(), o.defaultFile, o.dir, o.width, o.height);
  b->overView_ = widgetPicture(d, b.get(), o.overFile, o.dir, o.width, o.height);
  if (b->overView_) b->overView_->isVisible = false;
  double w = o.width > 0 ? o.width : (b->defaultView_ ? b->defaultView_->width : 0);
  double h = o.height > 0 ? o.height : (b->defaultView_ ? b->defaultView_->height : 0);
  // An invisible area of the button's size keeps it touchable even without pictures.
  auto area = d.newRect(b.get(), 0, 0, w, h);
  area->isVisible = false;
  area->isHitTestable = true;
  area->toBack();
  b->hitArea_ = area;
  if (!o.label.empty() || !o.font.empty()) {
    b->labelText_ = d.newText(b.get(), o.label, 0, 0, o.font, o.fontSize, 0, 0, "center");
    b->labelText_->fill = Paint::solid(o.labelColor);
  }
  b->x = o.x;
  b->y = o.y;
  d.place(parent, b);
  b->addTouchListener(forwardTouches(b, &WidgetButton::onTouch));
  return b;
}

bool WidgetButton::inside(double px, double py) const { return hitArea_->contentBounds().contains({px, py}); }

void WidgetButton::showPressed(bool on) {
  pressed_ = on;
  if (overView_) {
    overView_->isVisible = on;
    if (defaultView_) defaultView_->isVisible = !on;
  }
  if (labelText_) labelText_->fill = Paint::solid(on ? opts_.labelOverColor : opts_.labelColor);
}

bool WidgetButton::onTouch(TouchEvent& e) {
  if (!enabled_) return true;
  auto self = std::static_pointer_cast<WidgetButton>(shared_from_this());
  ButtonEvent be{e.phase, this, opts_.id, e.x, e.y};
  if (e.phase == "began") {
    tracking_ = true;
    rt_.input.setFocus(this, e.id);
    showPressed(true);
    if (opts_.animate) animatePress(rt_.tweens, self);
  } else if (!tracking_) {
    return true;  // a touch that began elsewhere
  } else if (e.phase == "moved") {
    showPressed(inside(e.x, e.y));
  } else if (e.phase == "ended" || e.phase == "cancelled") {
    tracking_ = false;
    bool act = e.phase == "ended" && inside(e.x, e.y);
    be.phase = act ? "ended" : "cancelled";
    rt_.input.setFocus(nullptr, e.id);
    showPressed(false);
    if (opts_.animate) animateRelease(rt_.timers, rt_.tweens, self);
    if (act && opts_.onRelease) {
      // Like every button's action timer, it fires whatever happens meanwhile.
      ButtonEvent later = be;
      rt_.timers.performWithDelay(opts_.actionDelayMs, [self, later]() mutable { self->opts_.onRelease(later); });
    }
  }
  if (opts_.onEvent) opts_.onEvent(be);
  return true;
}

void WidgetButton::setLabel(const std::string& text) {
  if (!labelText_) {
    labelText_ = rt_.display.newText(this, text, 0, 0, opts_.font, opts_.fontSize, 0, 0, "center");
    labelText_->fill = Paint::solid(opts_.labelColor);
  }
  labelText_->text = text;
}

std::string WidgetButton::label() const { return labelText_ ? labelText_->text : ""; }

}  // namespace engine
