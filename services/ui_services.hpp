#pragma once
#include "app/confirm_protocol.hpp"
#include "services/avatars.hpp"
#include "services/buttons.hpp"
#include "services/prices.hpp"
#include "services/random_source.hpp"
#include "services/social_share.hpp"
#include "services/ui_platform.hpp"
#include "ui/counters.hpp"
#include "ui/message.hpp"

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
