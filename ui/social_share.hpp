#pragma once
#include "services/ui_platform.hpp"
#include "ui/confirm_protocol.hpp"

namespace zorpi {

struct AppContext;
class MessageService;

// Sharing the app: the system share sheet with the app's links, and the
// first-share reward (the prize, the reward tag, a thank-you and the way back
// to the main menu).
class SocialShare {
 public:
  SocialShare(AppContext& ctx, UiPlatform platform, MessageService& messages, ConfirmProtocol& confirm)
      : ctx_(ctx), platform_(platform), messages_(messages), confirm_(confirm) {}

  // Opens the share sheet of the platform. `params` may be missing; their
  // "prize" is the fantasy points that a first share earns. Also the confirm
  // action of the mode "socialShare". Always true.
  bool confirmActionsSocialShare(const ConfirmParams* params = nullptr);

  // The share message with the two store links and the personal link.
  std::string shareText();

  static constexpr const char* kFirstShareTag = "F300socialShare";

 private:
  void rewardStep(double prize);

  AppContext& ctx_;
  UiPlatform platform_;
  MessageService& messages_;
  ConfirmProtocol& confirm_;
};

}  // namespace zorpi
