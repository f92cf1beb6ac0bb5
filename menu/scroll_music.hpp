#pragma once
#include <string>

#include "engine/audio/audio_system.hpp"

namespace zorpi {

struct GlobalState;

// The music under silent reading: "heavenly-waters-and-forest.mp3", loaded
// once and held for the whole run, started paused on channel 20 whenever the
// menu exits, so that the reader and the loading scene only resume it or
// leave it paused.
class ScrollMusic {
 public:
  static constexpr int kChannel = 20;
  static constexpr double kVolume = 0.5;
  static constexpr const char* kFile = "heavenly-waters-and-forest.mp3";

  ScrollMusic(engine::audio::AudioSystem& audio, std::string path) : audio_(audio), path_(std::move(path)) {}
  // Loads the stream the first time; false (with the reason) when it cannot.
  bool prepare(std::string* error = nullptr);
  // Plays it on channel 20, looping for ever, at volume 0.5, paused, and
  // tells the controller so ("pause").
  void startPaused(GlobalState& state);
  bool prepared() const { return bool(stream_); }

 private:
  engine::audio::AudioSystem& audio_;
  std::string path_;
  engine::audio::ClipPtr stream_;
};

}  // namespace zorpi
