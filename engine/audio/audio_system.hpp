#pragma once
#include <string>

#include "engine/audio/clip.hpp"
#include "engine/audio/mixer.hpp"

namespace engine {
class ErrorHook;
}

namespace engine::audio {

struct LoadResult {
  ClipPtr clip;  // null on failure
  std::string error;
  explicit operator bool() const { return bool(clip); }
};

struct PlayResult {
  int channel = 0;  // 0 on failure
  std::string error;
  explicit operator bool() const { return channel != 0; }
};

// The app's audio: numbered channels over one mixer. In a window run an SDL
// audio device pulls the mix from its own thread; headless runs (and window
// runs without a sound card) push the mix forward with advance() from the frame
// loop, on the virtual clock. Both go through Mixer::mix, so they sound and time
// alike. Every call here is made from the frame loop.
class AudioSystem {
 public:
  AudioSystem() = default;
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // Opens the default output device. Without one, logs a line and stays silent,
  // keeping time through advance(). Never called in headless runs.
  bool openDevice();
  void closeDevice();
  bool hasDevice() const { return device_ != 0; }

  // Mixes ms of audio when no device pulls it (fractions carry over to the next call).
  void advance(double ms);
  // Writes everything mixed from now on into a 16-bit stereo WAV file.
  bool startCapture(const std::string& path, std::string* error = nullptr);
  void stopCapture();

  LoadResult loadSound(const std::string& path);
  LoadResult loadStream(const std::string& path);
  // Stops the channels that play the clip; the clip is freed with its last holder.
  void dispose(const ClipPtr& clip);

  PlayResult play(const ClipPtr& clip, PlayOptions opts = {});
  void stop(int channel = 0);  // 0: every channel
  void pause(int channel = 0);
  void resume(int channel = 0);
  bool seek(int channel, double ms);

  void setVolume(int channel, double v);
  double volume(int channel) const;
  void setMasterVolume(double v);
  double masterVolume() const;
  void fadeTo(int channel, double target, double ms);
  // The same fade, and the channel is stopped when it ends.
  void fadeOutAndStop(int channel, double ms);

  bool isActive(int channel) const;
  bool isPlaying(int channel) const;
  bool isPaused(int channel) const;
  double positionMs(int channel) const;
  ClipPtr clipOn(int channel) const;
  int freeChannel() const;
  void reserveChannel(int channel, bool reserved = true);
  int64_t mixedFrames() const;

  // Runs the completion callbacks of clips that have ended since the last call.
  // The frame loop calls it once per frame; callbacks may start new plays.
  void dispatchCompletions(ErrorHook* errors = nullptr);

 private:
  // Holds the device's lock (when there is a device) for the length of a call.
  class Lock {
   public:
    explicit Lock(const AudioSystem& a);
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

   private:
    unsigned device_;
  };
  static void deviceCallback(void* self, unsigned char* stream, int len);
  void mixInto(float* out, int frames);  // mixer plus capture; caller holds the lock

  Mixer mixer_;
  unsigned device_ = 0;  // SDL_AudioDeviceID
  bool ownsSubsystem_ = false;
  double pendingFrames_ = 0;  // fraction of a frame not yet mixed by advance()
  void* capture_ = nullptr;   // SNDFILE*
  std::vector<float> scratch_;
};

}  // namespace engine::audio
