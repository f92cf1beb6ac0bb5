#pragma once
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime.hpp"
#include "services/random_source.hpp"
#include "state/global_state.hpp"
#include "ui/buttons.hpp"
#include "ui/counters.hpp"

namespace zorpi {

// Options of a message: the times of a "showAndHide" message, or the tap
// circle that makes a "flying" message its touch-area form.
struct MessageOptions {
  std::optional<double> displayTime, hideTime;  // ms; 5000 and 3000 when absent
  struct TouchArea {
    double xPos = 0, yPos = 0;  // content coordinates of the circle's centre
    double areaRadius = 0;      // the circle's diameter
    engine::DisplayObject::TouchListener areaFunction;
  };
  std::optional<TouchArea> touchArea;
};

struct BorderedTextOptions {
  double offsetA = 4, offsetB = 3;
  engine::Color frontColor{1, 1, 1, 1}, backColor{0, 0, 0, 1};
};

struct NoticeOptions {
  double size = 60, lineHeight = 2;
  int paragraphWidth = 30;  // characters per line
  double displayTime = 1200, hideTime = 2000;
};

// The mascot's message bubbles ("zorpiMessage"): one modal message at a time,
// recorded in the app-wide messageStatus ("cancel", "waiting", "confirmed").
//
// Styles: "flying" (box, mascot in a corner, OK; with a touch area instead a
// pulsing tap circle), "showAndHide" (the same, closing itself), "confirm"
// (a question with OK and Cancel and the prices), "notEnough" (the same look,
// asking nothing) and "large" (the big mascot for long waits; modal for no one).
class MessageService {
 public:
  MessageService(engine::Runtime& rt, GlobalState& state, ButtonKit& buttons, PointsCounters& counters,
                 RandomSource& random);
  ~MessageService();
  MessageService(const MessageService&) = delete;
  MessageService& operator=(const MessageService&) = delete;

  // Builds a message, or returns nothing (drawing nothing) while a modal one
  // is open. `a`, `b`: the prices (fantasy, magic ink) of "confirm" and
  // "notEnough", or a mascot position for "flying" and "showAndHide" (0, 0 is
  // a random corner). `picture`: a resource shown at the top of the box.
  engine::GroupPtr zorpiBuildMessage(const std::string& text, const std::string& style = "flying", double a = 0,
                                     double b = 0, const std::string& picture = "",
                                     std::optional<MessageOptions> options = std::nullopt);

  // Fades the current message out over 150 ms, then sets messageStatus to
  // `finalStatus`, removes it and drops the handle.
  void closeMessage(const std::string& finalStatus = "cancel");
  // Closes the waiting message from outside, whichever scene built it.
  void destroyMessage() { closeMessage("cancel"); }

  // Opacity held at full, then faded to 0 over hideTime; the object is then removed.
  void fadeInHoldOut(const engine::ObjectPtr& obj, double displayTime, double hideTime);

  // Text with a shadow outline: four copies in backColor around the front
  // text, which is the group's last child.
  engine::GroupPtr zorpiBorderedText(const std::string& text, double x, double y, double width, double height,
                                     const std::string& font, double size, const std::string& align,
                                     BorderedTextOptions options = {});

  // A non-modal notice that fades in, holds and fades out by itself.
  void autoHideNotice(engine::Group* parent, const std::string& text, NoticeOptions options = {});

  // The message built last, while it is open.
  engine::GroupPtr currentMessage() const { return current_; }

  // The text size of messages on this device.
  double messageTextSize() const;

  static constexpr double kCloseFadeMs = 150;
  static constexpr double kReleaseDelayMs = 400;

 private:
  struct Geometry;
  void closeMessageOf(const engine::GroupPtr& msg, const std::string& finalStatus);
  bool isAlive(const engine::GroupPtr& msg) const;
  void dropDeadMessage();

  engine::ObjectPtr buildDimLayer(engine::Group* msg, const std::string& style);
  // Lays a dim layer over the whole visible screen.
  void coverScreen(engine::DisplayObject& dim) const;
  // Once a frame: after a change of window size, the dim layers of the
  // messages still shown cover the new visible screen.
  void refitDimLayers();
  engine::GroupPtr buildFrame(engine::Group* msg, const Geometry& g, engine::ObjectPtr* inner, bool large);
  engine::GroupPtr buildText(engine::Group* msg, const std::string& text, const Geometry& g);
  void buildMascot(const engine::GroupPtr& msg, const Geometry& g, double a, double b);
  engine::ObjectPtr buildButton(const engine::GroupPtr& msg, const std::string& file, const std::string& id, double x,
                                double y, bool questionOk, const std::string& finalStatus);
  void addTouchRule(const engine::GroupPtr& msg, const engine::ObjectPtr& obj, const std::string& finalStatus);
  void onRuleTouch(const engine::GroupPtr& msg, const engine::ObjectPtr& obj, const std::string& phase,
                   bool releaseLike, const std::string& finalStatus);
  void buildLargeEyes(const engine::GroupPtr& frame);

  engine::Runtime& rt_;
  GlobalState& state_;
  ButtonKit& buttons_;
  PointsCounters& counters_;
  RandomSource& random_;
  engine::GroupPtr current_;
  bool currentIsModal_ = false;
  int watchId_ = 0;
  std::vector<std::weak_ptr<engine::DisplayObject>> dims_;  // of the messages built, until they go
  std::pair<int, int> fittedSize_{0, 0};                    // the window's pixels when they were fitted
};

}  // namespace zorpi
