/*
 * Builds the device-side services on a runtime and wires them to it in two steps. Construction
 * needs no window and registers a dump section for most of the services; attach follows once there
 * is a window to measure. The dump callbacks capture this, so the object has to stay at one
 * address and outlive the last dump.
 */
#include "state/platform_services.hpp"

#include <SDL.h>

#include "engine/audio/runtime_link.hpp"
#include "engine/native/script_answers.hpp"
#include "engine/platform/window.hpp"
#include "engine/runtime.hpp"

namespace zorpi {

namespace {
// The photo library: a setting, else the user's pictures folder.
std::string picturesFolder(const engine::Settings& s) {
  if (auto v = s.find("picturesDir")) return *v;
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/Pictures";
}
}  // namespace

PlatformServices::PlatformServices(engine::Runtime& rt, const std::string& documentsDir, bool isHeadless)
    : device(engine::DeviceInfo::detect(rt.settings)),
      systemUi(rt),
      sharing(rt),
      notifications(rt, documentsDir + "/notifications.json"),
      photoPicker(rt, picturesFolder(rt.settings)),
      headless(isHeadless) {
  // The channels the app plays on by number are never handed out as free ones.
  for (int channel : {1, 2, 10, 20, 28}) audio.reserveChannel(channel);
  rt.dumpSections.emplace_back("audio", [this] { return engine::audio::dumpChannels(audio); });
  rt.dumpSections.emplace_back("systemUi", [this] { return systemUi.dump(); });
  rt.dumpSections.emplace_back("sharing", [this] { return sharing.dump(); });
  rt.dumpSections.emplace_back("notifications", [this] { return notifications.dump(); });
  rt.dumpSections.emplace_back("photoPicker", [this] { return photoPicker.dump(); });
}

PlatformServices::~PlatformServices() = default;

void PlatformServices::attach(engine::Runtime& rt, engine::Window& window, engine::Script& script,
                              engine::NativeAlerts* alerts) {
  // The runtime's own area size stands in when there is no SDL window; otherwise the call
  // overwrites both numbers with the window's size in real pixels.
  int pw = rt.area.pixelWidth, ph = rt.area.pixelHeight;
  if (window.sdlWindow()) SDL_GetWindowSizeInPixels(window.sdlWindow(), &pw, &ph);
  device.setPixelSize(pw, ph);
  // Headless runs open no sound device, yet audio is still attached to the runtime below.
  if (!headless) audio.openDevice();
  engine::audio::attachToRuntime(rt, audio);
  engine::installScriptAnswers(script, alerts, &photoPicker);
}

}  // namespace zorpi
