#include "ui/confirm_protocol.hpp"

namespace zorpi {

std::string ConfirmParams::text(const std::string& key, const std::string& fallback) const {
  auto it = fields.find(key);
  if (it == fields.end()) return fallback;
  if (it->is_string()) return it->get<std::string>();
  return it->dump();
}

double ConfirmParams::number(const std::string& key, double fallback) const {
  auto it = fields.find(key);
  if (it == fields.end()) return fallback;
  if (it->is_number()) return it->get<double>();
  if (it->is_string()) {
    try {
      return std::stod(it->get<std::string>());
    } catch (...) {
      return fallback;
    }
  }
  return fallback;
}

ConfirmProtocol::~ConfirmProtocol() {
  if (state_.confirmControlFrameClosure) rt_.frames.remove(state_.confirmControlFrameClosure);
  if (backToMenuId_) rt_.frames.remove(backToMenuId_);
}

void ConfirmProtocol::removePoller(int id) {
  rt_.frames.remove(id);
  if (state_.confirmControlFrameClosure == id) state_.confirmControlFrameClosure = 0;
}

void ConfirmProtocol::registerPoller(ConfirmParamsPtr params) {
  if (!params) return;
  // One poller at a time: the one already in the slot goes first.
  if (state_.confirmControlFrameClosure) removePoller(state_.confirmControlFrameClosure);
  auto id = std::make_shared<int>(0);
  // An answer that arrives while the poller watches (the closing fade ends in
  // the tween step, before the per-frame listeners) is taken on the next
  // frame, "confirmed" and "cancel" alike; one already there at the first look
  // (the Spring's activation) is taken at once.
  auto looks = std::make_shared<int>(0);
  auto answerSeen = std::make_shared<bool>(false);
  *id = rt_.frames.add([this, params, id, looks, answerSeen](const engine::FrameEvent&) {
    const int look = (*looks)++;
    const bool answered = state_.messageStatus == "confirmed" || state_.messageStatus == "cancel";
    if (answered && look > 0 && !*answerSeen) {
      *answerSeen = true;
      return;
    }
    poll(*params, *id);
  });
  state_.confirmControlFrameClosure = *id;
}

void ConfirmProtocol::confirmControlFrame(ConfirmParams& params) { poll(params, state_.confirmControlFrameClosure); }

void ConfirmProtocol::poll(ConfirmParams& params, int ownId) {
  if (!params.mode.empty()) state_.confirmType = params.mode;
  const ActionsTable::Action* action = nullptr;
  auto find = [&](const std::map<std::string, ActionsTable::Action>& m) {
    auto it = m.find(state_.confirmType);
    return it != m.end() && it->second ? &it->second : nullptr;
  };
  if (state_.messageStatus == "confirmed") {
    state_.messageStatus = "cancel";
    if (ownId) removePoller(ownId);
    if (params.actionsTable) action = find(params.actionsTable->confirmActions);
  } else if (state_.messageStatus == "cancel") {
    if (ownId) removePoller(ownId);
    if (params.actionsTable) action = find(params.actionsTable->cancelActions);
  } else {
    return;  // the question is still open
  }
  // The tables stay alive while their action runs, even if it asks anew.
  auto keep = params.actionsTable;
  if (action) (*action)(params);
}

void ConfirmProtocol::registerBackToMenu() {
  if (backToMenuId_) return;
  backToMenuId_ = rt_.frames.add([this](const engine::FrameEvent&) { backToMenuControlFrame(); });
}

void ConfirmProtocol::backToMenuControlFrame() {
  if (state_.messageStatus != "cancel") return;
  rt_.frames.remove(backToMenuId_);
  backToMenuId_ = 0;
  engine::GotoOptions o;
  o.effect = "crossFade";
  o.time = 500;
  rt_.scenes.gotoScene("zorpiMainMenu", o);
}

}  // namespace zorpi
