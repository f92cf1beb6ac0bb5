/*
 * Stands in for share sheets and store reviews by recording each request, then carrying out its
 * desktop form. An unavailable popup is still recorded, with shown false, but the call returns
 * false and the listener is dropped. Otherwise the effects run if they are switched on, and
 * reply() queues the listener on the runtime's timers. Both kinds of request share the
 * availability map and the record list, which dump() turns into JSON.
 */
#include "engine/native/sharing.hpp"

#include <SDL.h>

#include "engine/io/log.hpp"
#include "engine/native/drawing.hpp"
#include "engine/runtime.hpp"

namespace engine {

Sharing::Sharing(Runtime& rt) : rt_(rt) {
  // The desktop forms: both kinds of share sheet and the review popup.
  for (const char* t : {"social", "activity", "mail", "sms", "appStore", "rateApp"}) available_[t] = true;
}

bool Sharing::canShowPopup(const std::string& type) const {
  auto it = available_.find(type);
  return it != available_.end() && it->second;
}

// The timer's closure owns the listener and the event, and refers to the Runtime rather than to
// this object, so it does not need the Sharing to exist when it fires.
void Sharing::reply(Listener listener, PopupEvent e) {
  if (!listener) return;
  // The sheet reports back after it has shown, as on a device: on a later frame.
  rt_.timers.performWithDelay(
      0, [&rt = rt_, listener = std::move(listener), e = std::move(e)] { rt.errors.guard([&] { listener(e); }); });
}

bool Sharing::showSharePopup(const std::string& type, const std::string& message, const std::vector<ShareItem>& items,
                             Listener listener) {
  Record r;
  r.type = type;
  r.message = message;
  r.items = items;
  r.shown = canShowPopup(type);
  requests_.push_back(r);
  if (!r.shown) return false;

  std::string text = message;
  // Images have no text form and are skipped. The separator goes in only after existing text: an
  // empty message with one url gives just the url, while "Hi" with it gives two lines.
  for (const auto& item : items)
    if (item.kind != "image") text += (text.empty() ? "" : "\n") + item.value;
  // Kept even with the effects off, so lastClipboardText() works without touching the real
  // clipboard.
  clipboard_ = text;
  if (effects_) {
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetClipboardText(text.c_str()) != 0)
      logLine(std::string("share: clipboard unavailable: ") + SDL_GetError());
    native_drawing::showNotice(rt_, "The message was copied to the clipboard.");
  }
  reply(std::move(listener), PopupEvent{type, "sent"});
  return true;
}

bool Sharing::showReviewPopup(const ReviewRequest& request, Listener listener) {
  Record r;
  r.type = "appStore";
  r.review = request;
  r.shown = canShowPopup("appStore");
  requests_.push_back(r);
  if (!r.shown) return false;
  if (effects_) logLine("store review requested: " + request.storeLink);
  reply(std::move(listener), PopupEvent{"appStore", "opened"});
  return true;
}

nlohmann::ordered_json Sharing::dump() const {
  auto list = nlohmann::ordered_json::array();
  for (const auto& r : requests_) {
    nlohmann::ordered_json j{{"type", r.type}, {"shown", r.shown}};
    if (r.type == "appStore") {
      j["storeLink"] = r.review.storeLink;
    } else {
      j["message"] = r.message;
      auto items = nlohmann::ordered_json::array();
      for (const auto& i : r.items) items.push_back({{"kind", i.kind}, {"value", i.value}});
      j["items"] = items;
    }
    list.push_back(j);
  }
  return list;
}

}  // namespace engine
