/*
 * Scrolls a content group inside a clipped view. Touches reach onTouch() through the background,
 * directly or after takeFocus() has sent a finger there. Drags and scrollToPosition() both end in
 * moveContentTo(), which measures the content afresh and holds it within the edges.
 */
#include "engine/widgets/scroll_view.hpp"

#include <algorithm>
#include <cmath>

#include "engine/runtime.hpp"
#include "engine/widgets/widget_parts.hpp"

namespace engine {

std::shared_ptr<ScrollView> ScrollView::create(Runtime& rt, Group* parent, ScrollViewOptions opts) {
  std::shared_ptr<ScrollView> v(new ScrollView(rt));
  v->name = "scrollView";
  v->opts_ = std::move(opts);
  Display& d = rt.display;
  v->x = v->opts_.left;
  v->y = v->opts_.top;
  auto bg = d.newRect(v.get(), v->opts_.width / 2, v->opts_.height / 2, v->opts_.width, v->opts_.height);
  if (v->opts_.backgroundColor)
    bg->fill = Paint::solid(*v->opts_.backgroundColor);
  else
    bg->isVisible = false;
  // Lets a hidden background still take drags.
  bg->isHitTestable = true;
  v->background_ = bg;
  v->content_ = d.newGroup(v.get());
  v->content_->name = "scrollViewContent";
  // Rows scrolled out of the view are neither drawn nor hit.
  Bounds clip;
  clip.add(Point{0, 0});
  clip.add(Point{v->opts_.width, v->opts_.height});
  v->clipRect = clip;
  d.place(parent, v);
  // The background takes touches that no content object handled.
  bg->addTouchListener(forwardTouches(v, &ScrollView::onTouch));
  return v;
}

void ScrollView::insertContent(const ObjectPtr& o) { content_->insert(o); }

void ScrollView::moveContentTo(double cx, double cy) {
  // The content may move from its start at the corner up to where its far edge meets the view's.
  Bounds b = content_->contentBounds();
  Point origin = content_->localToContent(0, 0);
  Affine m = worldTransform();
  double scale = std::hypot(m.a, m.b);
  double farX = 0, farY = 0;
  if (!b.empty && scale > 0) {
    farX = (b.xMax - origin.x) / scale;
    farY = (b.yMax - origin.y) / scale;
  }
  // With a view 300 wide and content reaching 500, x runs from -200 to 0; content that fits gives
  // 0 and stays at the corner.
  double minX = std::min(0.0, opts_.width - farX), minY = std::min(0.0, opts_.height - farY);
  if (!opts_.horizontalScrollDisabled) content_->x = std::clamp(cx, minX, 0.0);
  if (!opts_.verticalScrollDisabled) content_->y = std::clamp(cy, minY, 0.0);
}

void ScrollView::scrollToPosition(double px, double py) { moveContentTo(-px, -py); }

void ScrollView::takeFocus(const TouchEvent& e) {
  // The focus sends later events of this touch to the background, so a drag begun on a child
  // continues in onTouch().
  rt_.input.setFocus(background_.get(), e.id);
  dragging_ = true;
  grabX_ = e.x;
  grabY_ = e.y;
  startX_ = content_->x;
  startY_ = content_->y;
}

bool ScrollView::onTouch(TouchEvent& e) {
  if (e.phase == "began") {
    takeFocus(e);
  } else if (!dragging_) {
    return false;
  } else if (e.phase == "moved") {
    // Measured from the grab, not from the last event: a finger 50 past an edge must come back
    // those 50 before the content moves.
    moveContentTo(startX_ + (e.x - grabX_), startY_ + (e.y - grabY_));
  } else if (e.phase == "ended" || e.phase == "cancelled") {
    dragging_ = false;
    rt_.input.setFocus(nullptr, e.id);
  }
  // Runs after the move, so the listener reads the new contentPosition().
  if (opts_.listener) opts_.listener(e);
  return true;
}

}  // namespace engine
