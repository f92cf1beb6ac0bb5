#pragma once
#include "services/random_source.hpp"
#include "services/ui_platform.hpp"
#include "ui/avatars.hpp"
#include "ui/buttons.hpp"
#include "ui/confirm_protocol.hpp"
#include "ui/counters.hpp"
#include "ui/message.hpp"
#include "ui/prices.hpp"
#include "ui/social_share.hpp"

namespace zorpi {

struct AppContext;

// The shared interface services that every scene uses, built once for the
// whole run (they hold the one current message, the marble timers and the
// confirm slot's poller).
struct UiServices {
  UiServices(AppContext& ctx, RandomSource& random, UiPlatform platform);
  UiServices(const UiServices&) = delete;
  UiServices& operator=(const UiServices&) = delete;

  ButtonKit buttons;
  PointsCounters counters;
  MessageService messages;
  ConfirmProtocol confirm;
  PriceService prices;
  SocialShare share;
  AvatarService avatars;
};

}  // namespace zorpi
