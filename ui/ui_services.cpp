/*
 * Builds the interface services in their declaration order, which must hold because later ones,
 * such as the counters, are handed earlier ones, such as the buttons.
 */
#include "ui/ui_services.hpp"

#include "state/app_context.hpp"
#include "state/global_state.hpp"

namespace zorpi {

UiServices::UiServices(AppContext& ctx, RandomSource& random, UiPlatform platform)
    : buttons(ctx.rt, ctx.state, random),
      counters(ctx.rt, ctx.state, buttons),
      messages(ctx.rt, ctx.state, buttons, counters, random),
      confirm(ctx.rt, ctx.state),
      prices(ctx, messages, confirm),
      share(ctx, platform, messages, confirm),
      avatars(ctx, platform, buttons, messages) {}

}  // namespace zorpi
