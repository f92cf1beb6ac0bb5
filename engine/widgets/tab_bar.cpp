/*
 * Builds a row of equal tabs and keeps track of the selected one. create() adds background, frame
 * and tabs in that order, so the frame lies behind the tabs. Touches and the initial choice go
 * through setSelected(), which switches pictures and label colours, moves the frame by
 * layoutFrame() and only then runs the tab's action. Indices count from 1, in tabs_ from 0;
 * selected_ is 0 until a tab is chosen.
 */
#include "engine/widgets/tab_bar.hpp"

#include "engine/runtime.hpp"
#include "engine/widgets/widget_parts.hpp"

namespace engine {

std::shared_ptr<TabBar> TabBar::create(Runtime& rt, Group* parent, TabBarOptions opts) {
  std::shared_ptr<TabBar> bar(new TabBar(rt));
  bar->name = "tabBar";
  bar->opts_ = std::move(opts);
  const TabBarOptions& o = bar->opts_;
  Display& d = rt.display;
  bar->x = o.left;
  bar->y = o.top;
  // The bar's frame: origin at its top-left corner.
  if (auto bg = widgetPicture(d, bar.get(), o.backgroundFile, o.dir, o.width, o.height)) {
    bg->x = o.width / 2;
    bg->y = o.height / 2;
  } else {
    auto area = d.newRect(bar.get(), o.width / 2, o.height / 2, o.width, o.height);
    area->isVisible = false;
    area->isHitTestable = true;
  }
  bar->frame_ = d.newGroup(bar.get());
  bar->frame_->name = "tabBarSelectedFrame";
  const double fw = o.selectedFrameWidth, fh = o.selectedFrameHeight > 0 ? o.selectedFrameHeight : o.height;
  const double edge = fw * 0.1;  // each end piece takes a tenth of the frame
  // The pieces sit around the frame's centre: a width of 100 gives ends of 10 at -45 and 45 and a
  // middle of 80.
  if (auto l = widgetPicture(d, bar->frame_.get(), o.selectedLeftFile, o.dir, edge, fh)) l->x = -fw / 2 + edge / 2;
  if (auto m = widgetPicture(d, bar->frame_.get(), o.selectedMiddleFile, o.dir, fw - 2 * edge, fh)) m->x = 0;
  if (auto r = widgetPicture(d, bar->frame_.get(), o.selectedRightFile, o.dir, edge, fh)) r->x = fw / 2 - edge / 2;
  bar->frame_->isVisible = false;

  const int n = static_cast<int>(o.buttons.size());
  const double slot = n > 0 ? o.width / n : 0;
  int initially = 0;
  for (int i = 0; i < n; ++i) {
    Tab t;
    t.opts = o.buttons[static_cast<size_t>(i)];
    t.view = d.newGroup(bar.get());
    t.view->name = "tab:" + t.opts.id;
    // The middle of the slot: four tabs on a width of 320 lie at 40, 120, 200 and 280.
    t.view->x = slot * (i + 0.5);
    t.view->y = o.height / 2;
    // Picture and label are centred as one block. At font size 16 the label counts as 19.2 high,
    // so a picture 30 high rises by 9.6 and the label goes 15 below the centre.
    double labelRoom = t.opts.label.empty() ? 0 : t.opts.fontSize * 1.2;
    auto area = d.newRect(t.view.get(), 0, 0, slot, o.height);
    area->isVisible = false;
    area->isHitTestable = true;
    t.off = widgetPicture(d, t.view.get(), t.opts.defaultFile, o.dir, t.opts.width, t.opts.height);
    t.on = widgetPicture(d, t.view.get(), t.opts.overFile, o.dir, t.opts.width, t.opts.height);
    for (auto& p : {t.off, t.on})
      if (p) p->y = -labelRoom / 2;
    if (t.on) t.on->isVisible = false;
    if (!t.opts.label.empty()) {
      double iconH = t.off ? t.off->height : 0;
      t.label = d.newText(t.view.get(), t.opts.label, 0, iconH / 2, t.opts.font, t.opts.fontSize, 0, 0, "center");
      t.label->fill = Paint::solid(t.opts.labelColor);
    }
    const int index = i + 1;
    // The bar owns the tab that holds this listener, so a strong pointer here would keep the bar
    // alive for good.
    std::weak_ptr<TabBar> weak = bar;
    t.view->addTouchListener([weak, index](TouchEvent& e) {
      if (auto b = weak.lock(); b && e.phase == "began") b->setSelected(index, true);
      return true;
    });
    // With several tabs marked as selected, the first wins.
    if (t.opts.selected && initially == 0) initially = index;
    bar->tabs_.push_back(std::move(t));
  }
  d.place(parent, bar);
  if (initially) bar->setSelected(initially, false);
  return bar;
}

GroupPtr TabBar::tab(int index) const {
  if (index < 1 || index > tabCount()) return nullptr;
  return tabs_[static_cast<size_t>(index - 1)].view;
}

void TabBar::setSelected(int index, bool invokePress) {
  if (index < 1 || index > tabCount()) return;
  selected_ = index;
  for (int i = 0; i < tabCount(); ++i) {
    Tab& t = tabs_[static_cast<size_t>(i)];
    bool on = i + 1 == index;
    // A tab without an "on" picture keeps its "off" one showing.
    if (t.on) {
      t.on->isVisible = on;
      if (t.off) t.off->isVisible = !on;
    }
    if (t.label) t.label->fill = Paint::solid(on ? t.opts.labelOverColor : t.opts.labelColor);
  }
  layoutFrame();
  // The action runs even when the tab was already selected.
  if (invokePress) {
    Tab& t = tabs_[static_cast<size_t>(index - 1)];
    if (t.opts.onPress) {
      TabEvent e{this, t.opts.id, index};
      auto keep = shared_from_this();  // the action may remove the bar
      rt_.errors.guard([&] { t.opts.onPress(e); });
    }
  }
}

void TabBar::layoutFrame() {
  // Without a frame width the frame stays hidden.
  if (selected_ < 1 || opts_.selectedFrameWidth <= 0) return;
  frame_->isVisible = true;
  frame_->x = tabs_[static_cast<size_t>(selected_ - 1)].view->x;
  frame_->y = opts_.height / 2;
}

}  // namespace engine
