#pragma once
#include <nlohmann/json.hpp>

namespace engine {
class Runtime;
}

namespace engine::audio {

class AudioSystem;

// Ties the audio to the frame loop: on every pump of the loop it mixes the app
// time that has passed (when no device pulls the mix; headless runs are thus on
// the virtual clock) and delivers the completion callbacks. Returns the pump id.
int attachToRuntime(Runtime& rt, AudioSystem& audio);

// The channels in use, for the state dump.
nlohmann::ordered_json dumpChannels(const AudioSystem& audio);

}  // namespace engine::audio
