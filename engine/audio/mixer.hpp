#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/clip.hpp"

namespace engine::audio {

constexpr int kChannelCount = 32;  // channels are numbered 1 to kChannelCount

struct CompletionEvent {
  int channel = 0;
  // True when the clip ran out (after its loops) or reached its duration limit;
  // false when it was stopped or replaced by another play on its channel.
  bool completed = false;
  ClipPtr clip;
};
using CompletionFn = std::function<void(const CompletionEvent&)>;

struct PlayOptions {
  int channel = 0;          // 0: the lowest free channel that is not reserved
  int loops = 0;            // extra plays after the first; -1 for ever
  double startMs = 0;       // where the first play starts (later loops start at 0)
  double durationMs = -1;   // limit on playing time, pauses not counted; below 0: none
  CompletionFn onComplete;  // delivered on the frame loop, never from the mixing thread
  bool paused = false;      // start paused (resume() starts it), so not a frame of it sounds before
};

struct PendingCompletion {
  CompletionFn fn;
  CompletionEvent event;
};

// The channels and their mixing. Not thread-aware: the audio service holds the
// device lock around every call, so one mix() sees a consistent state.
// Time inside the mixer is mixed frames: fades and duration limits advance as
// audio is mixed, whether a device pulls it or the virtual clock pushes it.
class Mixer {
 public:
  // Starts src (made from clip) on a channel. Returns the channel, or 0 with *error.
  int play(ClipPtr clip, std::unique_ptr<FrameSource> src, PlayOptions opts, std::string* error);

  // Channel 0 in stop, pause and resume means every channel.
  void stop(int channel);
  void pause(int channel);
  void resume(int channel);
  bool seek(int channel, double ms);
  // Stops every channel that plays clip.
  void stopClip(const Clip* clip);

  void setVolume(int channel, double v);  // cancels a running fade
  double volume(int channel) const;
  void setMasterVolume(double v);
  double masterVolume() const { return master_; }
  // Ramps a channel's volume linearly. Asked again for the target of the running
  // fade it keeps that fade's end; the end writes the exact target.
  void fadeTo(int channel, double target, double ms, bool stopAtEnd = false);
  bool isFading(int channel) const;

  bool isActive(int channel) const;  // playing or paused
  bool isPlaying(int channel) const;
  bool isPaused(int channel) const;
  double positionMs(int channel) const;  // where the channel is in its clip; 0 when idle
  ClipPtr clipOn(int channel) const;

  void reserve(int channel, bool reserved);  // reserved channels are never chosen as free
  bool isReserved(int channel) const;
  int freeChannel() const;  // 0 when none

  // Mixes `frames` frames into out (interleaved stereo), replacing its contents.
  void mix(float* out, int frames);
  int64_t mixedFrames() const { return mixed_; }
  std::vector<PendingCompletion> takeCompletions();

  static bool validChannel(int c) { return c >= 1 && c <= kChannelCount; }

 private:
  struct Fade {
    bool active = false;
    double target = 0;
    double step = 0;
    int64_t left = 0;
    bool stopAtEnd = false;
  };
  struct Channel {
    ClipPtr clip;
    std::unique_ptr<FrameSource> src;
    bool active = false;
    bool paused = false;
    int loopsLeft = 0;
    int64_t limitLeft = -1;
    double volume = 1.0;
    Fade fade;
    CompletionFn onComplete;
    bool reserved = false;
  };

  void finish(Channel& c, int number, bool completed);
  // Reads up to n frames of c into buf, following loops and the limit; ends c when done.
  int produce(Channel& c, int number, float* buf, int n);
  // At the end of c's source: starts it again while loops are left (true), else ends c (false).
  // `rewound` guards against a source that yields nothing after a rewind.
  bool loopOrFinish(Channel& c, int number, bool& rewound);
  // Fills gain[0..n) with c's volume frame by frame, advancing its fade; true if the fade asked to stop.
  bool rampGain(Channel& c, float* gain, int n);

  std::array<Channel, kChannelCount + 1> ch_{};  // index 0 unused
  double master_ = 1.0;
  int64_t mixed_ = 0;
  std::vector<PendingCompletion> done_;
  std::vector<float> voice_, gain_;
};

}  // namespace engine::audio
