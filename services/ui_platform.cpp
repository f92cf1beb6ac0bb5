/*
 * Gathers the native services of the context, names the platform and plays single sounds. The
 * gathered pointers are borrowed, so they hold only while the services they point to live.
 */
#include "services/ui_platform.hpp"

#include "engine/audio/audio_system.hpp"
#include "engine/device/device_info.hpp"
#include "state/app_context.hpp"
#include "state/platform_services.hpp"
#include "state/settings.hpp"

namespace zorpi {

UiPlatform uiPlatformOf(AppContext& ctx) {
  UiPlatform p;
  p.alerts = ctx.alerts;
  if (ctx.platform) {
    p.sharing = &ctx.platform->sharing;
    p.photos = &ctx.platform->photoPicker;
    p.audio = &ctx.platform->audio;
  }
  return p;
}

std::string platformName(AppContext& ctx) {
  // An empty setting counts as not given.
  if (auto v = ctx.rt.settings.find(setting::kPlatformName); v && !v->empty()) return *v;
  if (ctx.platform) return ctx.platform->device.platformName();
  return engine::DeviceInfo::detect(ctx.rt.settings).platformName();
}

bool playResourceSound(AppContext& ctx, const UiPlatform& platform, const std::string& file) {
  // A missing audio system, a failed load and a refused play all give false.
  if (!platform.audio) return false;
  auto loaded = platform.audio->loadSound(ctx.pathFor(file, engine::BaseDir::Resource));
  if (!loaded) return false;
  return bool(platform.audio->play(loaded.clip));
}

}  // namespace zorpi
