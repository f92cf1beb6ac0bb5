#include "app/entry.hpp"

#include <algorithm>
#include <cmath>

#include "app/data_layer.hpp"
#include "services/network.hpp"
#include "services/random_source.hpp"
#include "services/ui_platform.hpp"
#include "state/app_context.hpp"
#include "state/global_state.hpp"
#include "state/platform_services.hpp"
#include "ui/ui_services.hpp"

namespace zorpi {

uint64_t launchSeed(int64_t wallSeconds, double msSinceLaunch) {
  // At least one millisecond, so that a launch at 0 ms still varies with the clock.
  double product = static_cast<double>(wallSeconds) * std::max(1.0, std::floor(msSinceLaunch));
  return static_cast<uint64_t>(std::fmod(product, 18446744073709551616.0));
}

MediaDownloads::Notice messageNotice(MessageService& messages) {
  return [&messages](const std::string& text, double displayMs, double hideMs) {
    MessageOptions options;
    options.displayTime = displayMs;
    options.hideTime = hideMs;
    messages.zorpiBuildMessage(text, "showAndHide", 0, 0, "", options);
  };
}

namespace {

// A link given at launch waits until the first probe has answered and the
// start-up's registration has ended, then goes to the web-service layer: the
// referral it carries would otherwise always meet an unset connection.
void holdLaunchLink(AppContext& ctx) {
  if (ctx.options.launchUrl.empty() || !ctx.network) return;
  ctx.state.heldLaunchUrl = ctx.options.launchUrl;
  auto id = std::make_shared<int>(0);
  *id = ctx.rt.frames.add([&ctx, id](const engine::FrameEvent&) {
    GlobalState& s = ctx.state;
    if (!s.networkConnected.has_value() || !s.startupRegistrationEnded) return;
    ctx.rt.frames.remove(*id);
    std::string link = std::move(s.heldLaunchUrl);
    s.heldLaunchUrl.clear();
    ctx.network->webService.processUrlScheme(link);
  });
}

}  // namespace

bool runEntryModule(AppContext& ctx) {
  GlobalState& s = ctx.state;
  // The data version; the launch time comes with the start values below.
  s.currentVersionId = "002";
  // The screen stays awake during start-up; no status bar.
  if (ctx.platform) {
    ctx.platform->systemUi.setIdleTimer(false);
    ctx.platform->systemUi.setStatusBar("hidden");
  }
  // The shared modules are built by the app shell before this runs. The
  // connection stays unknown until the probe, which reports from the first
  // frame on, for the whole run.
  s.networkConnected.reset();
  if (ctx.network) ctx.network->probe.registerListener();
  // Seed from the clocks, then throw the first two draws away.
  if (ctx.random) {
    ctx.random->seed(launchSeed(ctx.rt.clock.wallWhole(), ctx.rt.clock.ms()));
    ctx.random->uniform();
    ctx.random->uniform();
  }
  // The start values, the language and the authoring switch, which may end the run here.
  if (startDataLayer(ctx)) return true;
  // Android hides its system bars.
  if (ctx.platform && platformName(ctx) == "Android") ctx.platform->systemUi.setSystemUiVisibility("immersive");
  // The layout unit of every screen.
  s.w = ctx.rt.area.contentWidth;
  s.h = ctx.rt.area.contentHeight;
  // The offline notice of media lookups is a mascot message.
  if (ctx.network && ctx.ui) ctx.network->downloads.setOfflineNotice(messageNotice(ctx.ui->messages));
  // A launch link is held until the start has settled.
  holdLaunchLink(ctx);
  // Links that open the running app arrive through the shell ("open").
  return false;
}

}  // namespace zorpi
