#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

class Runtime;

struct LocalNotification {
  int id = 0;
  double fireAt = 0;  // wall-clock seconds since the epoch
  std::string alert;
  int badge = 0;
  std::string sound;
  nlohmann::ordered_json custom = nlohmann::ordered_json::object();
};

// Local notifications on the desktop: kept in a small JSON store file (so they
// outlive the run, as a device keeps them) and shown by the app itself when
// they fall due while it runs: a notice with the alert text, the sound through
// the sound hook, the badge number, and the listener. Notifications that fell
// due while the app was not running are shown on the first frame.
class LocalNotifications {
 public:
  using Listener = std::function<void(const LocalNotification&)>;
  using SoundPlayer = std::function<void(const std::string& sound)>;

  // storePath: the store file, in the documents directory.
  LocalNotifications(Runtime& rt, std::string storePath);
  ~LocalNotifications();
  LocalNotifications(const LocalNotifications&) = delete;
  LocalNotifications& operator=(const LocalNotifications&) = delete;

  // Returns the id (from 1), or 0 when the store could not be written.
  int schedule(double delaySeconds, const std::string& alert, int badge = 0, const std::string& sound = "",
               nlohmann::ordered_json custom = nlohmann::ordered_json::object());
  // False when there is no such notification, or the store could not be written (it stays scheduled).
  bool cancel(int id);
  void cancelAll();

  void setListener(Listener l) { listener_ = std::move(l); }
  void setSoundPlayer(SoundPlayer p) { sound_ = std::move(p); }
  void setShowNotice(bool on) { notice_ = on; }

  // Delivers what is due; runs every frame by itself.
  void deliverDue();
  const std::vector<LocalNotification>& scheduled() const { return pending_; }
  const std::vector<LocalNotification>& delivered() const { return delivered_; }
  int badgeNumber() const { return badge_; }
  void setBadgeNumber(int n) { badge_ = n; }
  // Why the store was last not read or written; empty when all went well.
  const std::string& storeError() const { return storeError_; }
  nlohmann::ordered_json dump() const;

 private:
  void load();
  bool save();

  Runtime& rt_;
  std::string path_;
  std::vector<LocalNotification> pending_, delivered_;
  int nextId_ = 1;
  int badge_ = 0;
  int frameListener_ = 0;
  bool notice_ = true;
  Listener listener_;
  SoundPlayer sound_;
  std::string storeError_;
};

}  // namespace engine
