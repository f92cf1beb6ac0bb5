#pragma once
#include <string>

#include "engine/audio/audio_system.hpp"

namespace engine::audio {

// One background-music loop at a time, cross-faded over two reserved channels:
// the old loop fades out while the new one fades in. The channels are chosen
// clear of the ones the app plays on by number.
class BackgroundMusic {
 public:
  static constexpr int kChannelA = 31;
  static constexpr int kChannelB = 32;
  static constexpr double kFadeMs = 500;

  explicit BackgroundMusic(AudioSystem& audio);

  // Starts the loop in path, looping for ever. Asking for the loop already
  // playing does nothing. Returns false (with *error) when the file cannot be
  // read; the music playing then goes on.
  bool play(const std::string& path, std::string* error = nullptr);
  // Fades the current loop out and stops it.
  void stop();
  // The loop playing (or fading in), empty when none.
  std::string current() const;
  int currentChannel() const { return channel_; }

 private:
  AudioSystem& audio_;
  int channel_ = 0;  // channel of the current loop, 0 before the first
  std::string path_;
};

}  // namespace engine::audio
