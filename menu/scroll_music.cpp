/*
 * Loads the stream once and starts it looping but paused; a failed load leaves stream_ empty, so a
 * later prepare() tries again.
 */
#include "menu/scroll_music.hpp"

#include "engine/io/log.hpp"
#include "state/global_state.hpp"

namespace zorpi {

bool ScrollMusic::prepare(std::string* error) {
  if (stream_) return true;
  auto loaded = audio_.loadStream(path_);
  if (!loaded) {
    if (error) *error = loaded.error;
    return false;
  }
  stream_ = loaded.clip;
  return true;
}

void ScrollMusic::startPaused(GlobalState& state) {
  // Written before the stream check, so the controller reads "pause" even when there is nothing to
  // play.
  state.controlBackgroundMusicForScrollReading = "pause";
  if (!stream_) return;
  engine::audio::PlayOptions o;
  o.channel = kChannel;
  o.loops = -1;
  o.paused = true;  // not a frame of it sounds before the reader asks for it
  auto played = audio_.play(stream_, o);
  if (!played) {
    engine::logLine("scroll-reading music: " + played.error);
    return;
  }
  audio_.setVolume(kChannel, kVolume);
  audio_.pause(kChannel);
}

}  // namespace zorpi
