/*
 * Drives the audio from the frame loop's clock and reports the active channels as JSON. Both the
 * runtime and the audio are held by reference, so they must outlive the pump.
 */
#include "engine/audio/runtime_link.hpp"

#include <memory>

#include "engine/audio/audio_system.hpp"
#include "engine/runtime.hpp"

namespace engine::audio {

int attachToRuntime(Runtime& rt, AudioSystem& audio) {
  // Starting from the present time keeps the first pump from mixing time that passed before
  // attaching.
  auto last = std::make_shared<double>(rt.clock.ms());
  return rt.addPump([&rt, &audio, last](int) {
    double now = rt.clock.ms();
    // A clock set back mixes nothing, and counting goes on from the new time.
    if (now > *last) audio.advance(now - *last);
    *last = now;
    audio.dispatchCompletions(&rt.errors);
    return 0;
  });
}

nlohmann::ordered_json dumpChannels(const AudioSystem& audio) {
  auto list = nlohmann::ordered_json::array();
  for (int c = 1; c <= kChannelCount; ++c) {
    if (!audio.isActive(c)) continue;
    ClipPtr clip = audio.clipOn(c);
    list.push_back({{"channel", c},
                    {"file", clip ? clip->path() : ""},
                    {"paused", audio.isPaused(c)},
                    {"volume", audio.volume(c)},
                    {"positionMs", audio.positionMs(c)}});
  }
  return {{"masterVolume", audio.masterVolume()}, {"channels", list}};
}

}  // namespace engine::audio
