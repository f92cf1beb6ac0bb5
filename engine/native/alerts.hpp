#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/display/display_object.hpp"

namespace engine {

class Runtime;

struct AlertEvent {
  int alertId = 0;
  std::string action;  // "clicked", or "cancelled" when the alert was taken away
  int index = 0;       // the pressed button, from 1; 0 when cancelled
};

// Native alerts, drawn by the engine on the stage's system layer so that they
// work the same in a window, headless and in tests. Each alert dims the screen
// and takes every touch until one of its buttons is pressed; the newest is on
// top. The listener runs on the frame loop.
class NativeAlerts {
 public:
  using Listener = std::function<void(const AlertEvent&)>;
  explicit NativeAlerts(Runtime& rt) : rt_(rt) {}
  ~NativeAlerts();
  NativeAlerts(const NativeAlerts&) = delete;
  NativeAlerts& operator=(const NativeAlerts&) = delete;

  // Returns the alert's id (from 1). An alert without buttons gets "OK".
  int show(const std::string& title, const std::string& message, std::vector<std::string> buttons,
           Listener listener = nullptr);
  // Presses button `index` (from 1) of the newest open alert, as a finger
  // would; false when no alert is open or it has no such button.
  bool answer(int index);
  bool answer(int alertId, int index);
  // Takes an alert away; its listener hears "cancelled".
  void cancel(int alertId);

  struct Open {
    int id;
    std::string title, message;
    std::vector<std::string> buttons;
  };
  std::vector<Open> open() const;
  bool isOpen(int alertId) const;
  nlohmann::ordered_json dump() const;  // for the state dump

 private:
  struct Entry {
    Open info;
    Listener listener;
    GroupPtr view;
  };
  GroupPtr build(const Open& a);
  void close(int alertId, const AlertEvent& e);

  Runtime& rt_;
  std::vector<Entry> alerts_;
  int nextId_ = 1;
};

}  // namespace engine
