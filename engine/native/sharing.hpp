#pragma once
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

class Runtime;

struct ShareItem {
  std::string kind;  // "image" (a file path), "string" or "url"
  std::string value;
};

struct PopupEvent {
  std::string type;    // the popup asked for: "social", "activity", "appStore", ...
  std::string action;  // desktop forms answer "sent" (share) or "opened" (review)
};

struct ReviewRequest {
  std::string iOSAppId, androidAppPackageName;
  std::vector<std::string> supportedAndroidStores;  // e.g. {"google"}
  std::string storeLink;                            // logged by the desktop form
};

// The system share sheet and the store-review popup. The desktop has neither,
// so its forms stand in: a share puts the message (and its text items) on the
// clipboard with a short notice; a review request is recorded and its store
// link logged. Every request is recorded; tests may make a popup unavailable
// and switch the clipboard and notice off.
class Sharing {
 public:
  using Listener = std::function<void(const PopupEvent&)>;
  explicit Sharing(Runtime& rt);

  bool canShowPopup(const std::string& type) const;
  void setAvailable(const std::string& type, bool available) { available_[type] = available; }
  void setDesktopEffects(bool on) { effects_ = on; }

  // Returns whether the popup showed. The listener hears back on a later frame.
  bool showSharePopup(const std::string& type, const std::string& message, const std::vector<ShareItem>& items,
                      Listener listener = nullptr);
  bool showReviewPopup(const ReviewRequest& request, Listener listener = nullptr);

  struct Record {
    std::string type;
    std::string message;
    std::vector<ShareItem> items;
    ReviewRequest review;
    bool shown = false;
  };
  const std::vector<Record>& requests() const { return requests_; }
  const std::string& lastClipboardText() const { return clipboard_; }
  nlohmann::ordered_json dump() const;

 private:
  void reply(Listener listener, PopupEvent e);

  Runtime& rt_;
  std::map<std::string, bool> available_;
  bool effects_ = true;
  std::vector<Record> requests_;
  std::string clipboard_;
};

}  // namespace engine
