#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/display/display_object.hpp"

namespace engine {

class Runtime;

// The small native switches: app exit, the activity indicator, the idle timer,
// the status bar and the system-UI mode. On the desktop the status bar and the
// system-UI mode have no effect; every request is recorded so that tests and
// the state dump can see it.
class SystemUi {
 public:
  explicit SystemUi(Runtime& rt) : rt_(rt) {}
  ~SystemUi();
  SystemUi(const SystemUi&) = delete;
  SystemUi& operator=(const SystemUi&) = delete;

  // Ends the run after the current frame.
  void requestExit();

  // A spinning wheel over everything that also holds back touches, as on a device.
  void setActivityIndicator(bool on);
  bool activityIndicator() const { return spinner_ != nullptr; }

  // true: the screen may sleep (the screen saver is allowed); false: it stays awake.
  void setIdleTimer(bool enabled);
  bool idleTimer() const { return idleTimer_; }

  void setStatusBar(const std::string& mode);  // e.g. "hidden", "default"
  const std::string& statusBar() const { return statusBar_; }
  // The Android system-UI modes: "immersive", "immersiveSticky", "default", ...
  void setSystemUiVisibility(const std::string& mode);
  const std::string& systemUiVisibility() const { return uiMode_; }

  // Every request in order, as "idleTimer false", "statusBar hidden", ...
  const std::vector<std::string>& requests() const { return requests_; }
  nlohmann::ordered_json dump() const;

 private:
  Runtime& rt_;
  GroupPtr spinner_;
  int spinListener_ = 0;
  bool idleTimer_ = true;
  std::string statusBar_ = "default", uiMode_ = "default";
  std::vector<std::string> requests_;
};

}  // namespace engine
