/*
 * Keeps the open alerts in a vector, newest last, and draws each as one group on the stage's
 * system layer. show builds the group and stores it with its listener; a valid button press or a
 * cancel ends in close, which drops the entry, removes the view and then calls the listener.
 * Buttons carry the alert's id, not a pointer to its entry, because entries move when the vector
 * grows or shrinks.
 */
#include "engine/native/alerts.hpp"

#include <algorithm>

#include "engine/native/drawing.hpp"
#include "engine/runtime.hpp"

namespace engine {

// The button listeners capture this, so the views must leave the stage with it. Alerts still open
// go without their listeners being called.
NativeAlerts::~NativeAlerts() {
  for (auto& a : alerts_)
    if (a.view) a.view->removeSelf();
}

int NativeAlerts::show(const std::string& title, const std::string& message, std::vector<std::string> buttons,
                       Listener listener) {
  // Also keeps the button count that build divides by above zero.
  if (buttons.empty()) buttons.push_back("OK");
  Open info{nextId_++, title, message, std::move(buttons)};
  GroupPtr view = build(info);
  alerts_.push_back({info, std::move(listener), view});
  return info.id;
}

GroupPtr NativeAlerts::build(const Open& a) {
  Display& d = rt_.display;
  const ContentArea& area = rt_.area;
  GroupPtr g = d.newGroup(d.stage().system.get());
  g->name = "nativeAlert";
  // Added first so that it lies beneath the box and buttons.
  native_drawing::addTouchBlocker(rt_, *g, 0.4);

  const double cx = area.contentWidth / 2, cy = area.contentHeight / 2;
  // A screen 640 wide gives a box of 512; from 775 on it stays at 620.
  const double boxW = std::min(620.0, area.screenWidth() * 0.8);
  const double pad = 24, buttonH = 64;
  // The box is sized once the texts are measured; drawing order is box, texts, buttons.
  auto box = d.newRoundedRect(g.get(), cx, cy, boxW, 0, 18);
  box->fill = Paint::solid({0.97f, 0.97f, 0.97f, 1});
  box->strokeColor = {0.6f, 0.6f, 0.6f, 1};
  box->strokeWidth = 2;
  auto titleText = d.newText(g.get(), a.title, cx, 0, "", 30, boxW - 2 * pad, 0, "center");
  auto bodyText = d.newText(g.get(), a.message, cx, 0, "", 24, boxW - 2 * pad, 0, "center");
  titleText->fill = Paint::solid({0, 0, 0, 1});
  bodyText->fill = Paint::solid({0.15f, 0.15f, 0.15f, 1});
  // With a title 36 high and a message 58 high, textH is 36 + 12 + 58 = 106 and boxH is 24 + 106 +
  // 24 + 64 + 24 = 242.
  double textH = titleText->contentHeight() + pad / 2 + bodyText->contentHeight();
  double boxH = pad + textH + pad + buttonH + pad;
  double top = cy - boxH / 2;
  box->height = boxH;
  // With anchorY 0, y is the top edge, so the texts can be stacked downwards from the top of the
  // box.
  titleText->anchorY = 0;
  titleText->y = top + pad;
  bodyText->anchorY = 0;
  bodyText->y = titleText->y + titleText->contentHeight() + pad / 2;

  const int n = static_cast<int>(a.buttons.size());
  const double gap = 16;
  // Two buttons in a 620 box are (620 - 48 - 16) / 2 = 278 wide, with centres at cx - 147 and cx +
  // 147.
  const double bw = (boxW - 2 * pad - gap * (n - 1)) / n;
  const double by = top + boxH - pad - buttonH / 2;
  const int alertId = a.id;
  for (int i = 0; i < n; ++i) {
    double bx = cx - boxW / 2 + pad + bw / 2 + i * (bw + gap);
    auto button = d.newRoundedRect(g.get(), bx, by, bw, buttonH, 12);
    button->fill = Paint::solid({0.2f, 0.45f, 0.9f, 1});
    button->name = "alertButton" + std::to_string(i + 1);
    auto label = d.newText(g.get(), a.buttons[static_cast<size_t>(i)], bx, by, "", 24, 0, 0, "center");
    label->fill = Paint::solid({1, 1, 1, 1});
    const int index = i + 1;
    // The listener is stored on the button itself, so it takes a raw pointer; an owning one would
    // make the button keep itself alive.
    button->addTouchListener([this, alertId, index, raw = button.get()](TouchEvent& e) {
      // Only a release inside the button counts, so a finger can slide off to change its mind.
      if (e.phase == "ended" && raw->contentBounds().contains({e.x, e.y})) answer(alertId, index);
      return true;
    });
  }
  return g;
}

bool NativeAlerts::answer(int index) {
  if (alerts_.empty()) return false;
  return answer(alerts_.back().info.id, index);
}

bool NativeAlerts::answer(int alertId, int index) {
  auto it = std::find_if(alerts_.begin(), alerts_.end(), [&](const Entry& e) { return e.info.id == alertId; });
  // An index outside 1 to the button count is rejected before close, and the alert stays open.
  if (it == alerts_.end() || index < 1 || index > static_cast<int>(it->info.buttons.size())) return false;
  close(alertId, AlertEvent{alertId, "clicked", index});
  return true;
}

// An id that is not open is ignored by close.
void NativeAlerts::cancel(int alertId) { close(alertId, AlertEvent{alertId, "cancelled", 0}); }

void NativeAlerts::close(int alertId, const AlertEvent& e) {
  auto it = std::find_if(alerts_.begin(), alerts_.end(), [&](const Entry& a) { return a.info.id == alertId; });
  if (it == alerts_.end()) return;
  // The entry is taken out of the vector before the listener runs, since the listener may show or
  // cancel alerts and so change alerts_. It also means a second close for the same id finds
  // nothing, and the listener hears one event at most.
  Entry entry = std::move(*it);
  alerts_.erase(it);
  if (entry.view) entry.view->removeSelf();
  if (entry.listener) rt_.errors.guard([&] { entry.listener(e); });
}

std::vector<NativeAlerts::Open> NativeAlerts::open() const {
  std::vector<Open> out;
  for (const auto& a : alerts_) out.push_back(a.info);
  return out;
}

bool NativeAlerts::isOpen(int alertId) const {
  return std::any_of(alerts_.begin(), alerts_.end(), [&](const Entry& a) { return a.info.id == alertId; });
}

nlohmann::ordered_json NativeAlerts::dump() const {
  auto list = nlohmann::ordered_json::array();
  for (const auto& a : alerts_)
    list.push_back(
        {{"id", a.info.id}, {"title", a.info.title}, {"message", a.info.message}, {"buttons", a.info.buttons}});
  return list;
}

}  // namespace engine
