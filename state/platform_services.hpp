#pragma once
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/audio/audio_system.hpp"
#include "engine/device/device_info.hpp"
#include "engine/native/notifications.hpp"
#include "engine/native/photo_picker.hpp"
#include "engine/native/sharing.hpp"
#include "engine/native/system_ui.hpp"

namespace engine {
class Runtime;
class Script;
class NativeAlerts;
class Window;
}  // namespace engine

namespace zorpi {

// The device-side services the app uses besides files and the network: sound,
// device facts, system UI, sharing, local notifications and the photo picker.
// Built after the runtime and destroyed before it (their views live there).
struct PlatformServices {
  PlatformServices(engine::Runtime& rt, const std::string& documentsDir, bool headless);
  ~PlatformServices();

  // Sizes, audio device and script answers once the window exists.
  void attach(engine::Runtime& rt, engine::Window& window, engine::Script& script, engine::NativeAlerts* alerts);

  engine::DeviceInfo device;
  engine::audio::AudioSystem audio;
  engine::SystemUi systemUi;
  engine::Sharing sharing;
  engine::LocalNotifications notifications;
  engine::PhotoPicker photoPicker;
  bool headless;
};

}  // namespace zorpi
