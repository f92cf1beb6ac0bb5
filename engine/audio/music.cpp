/*
 * Cross-fades music loops by alternating between two reserved channels, with channel_ and path_
 * naming the newest loop. Both change only once the new loop has started, so a failed load or
 * start leaves the old one current.
 */
#include "engine/audio/music.hpp"

namespace engine::audio {

BackgroundMusic::BackgroundMusic(AudioSystem& audio) : audio_(audio) {
  audio_.reserveChannel(kChannelA);
  audio_.reserveChannel(kChannelB);
}

// stop() clears path_ at once, so a loop still fading out no longer counts as current and can be
// asked for again.
std::string BackgroundMusic::current() const {
  return channel_ != 0 && audio_.isActive(channel_) ? path_ : std::string();
}

bool BackgroundMusic::play(const std::string& path, std::string* error) {
  if (!path.empty() && path == current()) return true;
  LoadResult loaded = audio_.loadStream(path);
  if (!loaded) {
    if (error) *error = loaded.error;
    return false;
  }
  int next = channel_ == kChannelA ? kChannelB : kChannelA;
  // The other channel may still hold the loop before last, fading out: it gives way.
  audio_.stop(next);
  // Silenced before it starts, so no frame sounds at the channel's earlier volume.
  audio_.setVolume(next, 0.0);
  PlayResult started = audio_.play(loaded.clip, PlayOptions{next, -1, 0, -1, nullptr});
  if (!started) {
    if (error) *error = started.error;
    return false;
  }
  if (channel_ != 0 && audio_.isActive(channel_)) audio_.fadeOutAndStop(channel_, kFadeMs);
  audio_.fadeTo(next, 1.0, kFadeMs);
  channel_ = next;
  path_ = path;
  return true;
}

void BackgroundMusic::stop() {
  if (channel_ != 0 && audio_.isActive(channel_)) audio_.fadeOutAndStop(channel_, kFadeMs);
  path_.clear();
}

}  // namespace engine::audio
