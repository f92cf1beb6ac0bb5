#pragma once
#include <string>

namespace engine {
class NativeAlerts;
class Sharing;
class PhotoPicker;
namespace audio {
class AudioSystem;
}
}  // namespace engine

namespace zorpi {

struct AppContext;

// The native services that the shared interface services reach, as the app
// shell wires them; any may be missing (a test, a run without sound).
struct UiPlatform {
  engine::NativeAlerts* alerts = nullptr;
  engine::Sharing* sharing = nullptr;
  engine::PhotoPicker* photos = nullptr;
  engine::audio::AudioSystem* audio = nullptr;
};

// The native services of the running app (AppContext::platform), as far as wired.
UiPlatform uiPlatformOf(AppContext& ctx);

// The platform the app reports ("Android", "iPhone OS", "Linux", ...): the
// app setting when given, else the device's own.
std::string platformName(AppContext& ctx);

// Plays a sound of the resource directory once; false when it cannot.
bool playResourceSound(AppContext& ctx, const UiPlatform& platform, const std::string& file);

}  // namespace zorpi
