#pragma once
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/runtime.hpp"
#include "state/global_state.hpp"

namespace zorpi {

struct ConfirmParams;

// The confirm and cancel actions of a requester, keyed by confirmation mode.
struct ActionsTable {
  using Action = std::function<void(ConfirmParams&)>;
  std::map<std::string, Action> confirmActions, cancelActions;
};

// The record handed to the poller ("confirmParams", and on a touched object
// its "zorpiParams"): the mode, the requester's action tables and the fields
// of the mode. Plain fields (action, context, storyId, type, coolTime, prize,
// profileId, ...) live in `fields`; display objects (object, priceIcon,
// imageObject) in `objects`.
struct ConfirmParams {
  std::string mode;
  std::shared_ptr<ActionsTable> actionsTable;
  nlohmann::ordered_json fields = nlohmann::ordered_json::object();
  std::map<std::string, engine::ObjectPtr> objects;

  std::string text(const std::string& key, const std::string& fallback = "") const;
  double number(const std::string& key, double fallback = 0) const;
};
using ConfirmParamsPtr = std::shared_ptr<ConfirmParams>;

// Answers questions: a per-frame poller watches messageStatus and runs the
// confirm or the cancel action of the question's mode once it is answered.
// The app has one slot for the poller (GlobalState::confirmControlFrameClosure);
// registering a poller replaces the one in the slot.
class ConfirmProtocol {
 public:
  ConfirmProtocol(engine::Runtime& rt, GlobalState& state) : rt_(rt), state_(state) {}
  ~ConfirmProtocol();
  ConfirmProtocol(const ConfirmProtocol&) = delete;
  ConfirmProtocol& operator=(const ConfirmProtocol&) = delete;

  // Stores the poller of `params` in the slot and registers it for the frame.
  void registerPoller(ConfirmParamsPtr params);
  // The poller's body, once per frame (acting for the poller in the slot).
  void confirmControlFrame(ConfirmParams& params);
  // Waits for messageStatus "cancel", then leaves for the main menu.
  void registerBackToMenu();
  void backToMenuControlFrame();

  bool pollerRegistered() const { return state_.confirmControlFrameClosure != 0; }
  bool backToMenuRegistered() const { return backToMenuId_ != 0; }

 private:
  void removePoller(int id);
  void poll(ConfirmParams& params, int ownId);

  engine::Runtime& rt_;
  GlobalState& state_;
  int backToMenuId_ = 0;
};

}  // namespace zorpi
