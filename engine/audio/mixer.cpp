/*
 * Sums up to 32 numbered channels into one stereo block per mix() call. play() puts a source on a
 * channel; each mix() advances the channel's fade, reads its frames through loops and duration
 * limit, and adds them to the output. Every end of a sound goes through finish(), which frees the
 * channel and queues its callback for takeCompletions(), so no callback runs inside the mixer.
 * Volume, fade and reservation belong to the channel and outlive the sound on it.
 */
#include "engine/audio/mixer.hpp"

#include <algorithm>
#include <cmath>

namespace engine::audio {

namespace {
double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
}  // namespace

// Every check and the seek come before the channel is touched, so a refused call leaves the sound
// already there playing. The channel's volume and fade carry over to the new sound.
int Mixer::play(ClipPtr clip, std::unique_ptr<FrameSource> src, PlayOptions opts, std::string* error) {
  auto fail = [&](const char* why) {
    if (error) *error = why;
    return 0;
  };
  if (!clip || !src) return fail("nothing to play");
  int number = opts.channel == 0 ? freeChannel() : opts.channel;
  if (number == 0) return fail("no free channel");
  if (!validChannel(number)) return fail("no such channel");

  int64_t start = std::max<int64_t>(0, msToFrames(opts.startMs));
  if (src->length() >= 0) start = std::min(start, src->length());  // past the end: ends at once
  if (start > 0 && !src->seek(start)) return fail("cannot seek to the start position");

  Channel& c = ch_[number];
  // Must run before the new callback is stored, or finish() would queue that one for the old
  // sound.
  if (c.active) finish(c, number, false);
  c.clip = std::move(clip);
  c.src = std::move(src);
  c.active = true;
  c.paused = opts.paused;
  c.loopsLeft = opts.loops < 0 ? -1 : opts.loops;
  // 500 ms becomes 22050 frames. A limit of 0 stays 0 and ends the sound, as completed, at the
  // first mix that reads it.
  c.limitLeft = opts.durationMs < 0 ? -1 : msToFrames(opts.durationMs);
  c.onComplete = std::move(opts.onComplete);
  return number;
}

void Mixer::finish(Channel& c, int number, bool completed) {
  // The event takes its ClipPtr before the reset below empties the channel's own.
  if (c.onComplete) done_.push_back({std::move(c.onComplete), CompletionEvent{number, completed, c.clip}});
  c.onComplete = nullptr;
  c.clip.reset();
  c.src.reset();
  c.active = false;
  c.paused = false;
}

void Mixer::stop(int channel) {
  for (int n = 1; n <= kChannelCount; ++n)
    if ((channel == 0 || channel == n) && ch_[n].active) finish(ch_[n], n, false);
}

void Mixer::stopClip(const Clip* clip) {
  for (int n = 1; n <= kChannelCount; ++n)
    if (ch_[n].active && ch_[n].clip.get() == clip) finish(ch_[n], n, false);
}

void Mixer::pause(int channel) {
  for (int n = 1; n <= kChannelCount; ++n)
    if ((channel == 0 || channel == n) && ch_[n].active) ch_[n].paused = true;
}

void Mixer::resume(int channel) {
  for (int n = 1; n <= kChannelCount; ++n)
    if ((channel == 0 || channel == n) && ch_[n].active) ch_[n].paused = false;
}

// Leaves the loop count and the duration limit as they were. A target past a known length lands on
// the end, so the next mix that reads the channel loops or ends the sound.
bool Mixer::seek(int channel, double ms) {
  if (!validChannel(channel) || !ch_[channel].active) return false;
  FrameSource& s = *ch_[channel].src;
  int64_t f = std::max<int64_t>(0, msToFrames(ms));
  if (s.length() >= 0) f = std::min(f, s.length());
  return s.seek(f);
}

void Mixer::setVolume(int channel, double v) {
  if (!validChannel(channel)) return;
  ch_[channel].volume = clamp01(v);
  ch_[channel].fade = Fade{};
}

double Mixer::volume(int channel) const { return validChannel(channel) ? ch_[channel].volume : 0.0; }

void Mixer::setMasterVolume(double v) { master_ = clamp01(v); }

void Mixer::fadeTo(int channel, double target, double ms, bool stopAtEnd) {
  if (!validChannel(channel)) return;
  Channel& c = ch_[channel];
  target = clamp01(target);
  // Starting a new ramp here would push the end back at each repeated call. A stop asked for once
  // stays asked for.
  if (c.fade.active && c.fade.target == target) {
    c.fade.stopAtEnd = c.fade.stopAtEnd || stopAtEnd;
    return;
  }
  int64_t frames = msToFrames(ms);
  if (frames <= 0) {
    c.fade = Fade{};
    c.volume = target;
    if (stopAtEnd && c.active) finish(c, channel, false);
    return;
  }
  c.fade = Fade{true, target, (target - c.volume) / static_cast<double>(frames), frames, stopAtEnd};
}

bool Mixer::isFading(int channel) const { return validChannel(channel) && ch_[channel].fade.active; }
bool Mixer::isActive(int channel) const { return validChannel(channel) && ch_[channel].active; }
bool Mixer::isPlaying(int channel) const { return isActive(channel) && !ch_[channel].paused; }
bool Mixer::isPaused(int channel) const { return isActive(channel) && ch_[channel].paused; }

double Mixer::positionMs(int channel) const {
  return isActive(channel) ? framesToMs(ch_[channel].src->position()) : 0.0;
}

ClipPtr Mixer::clipOn(int channel) const { return isActive(channel) ? ch_[channel].clip : nullptr; }

void Mixer::reserve(int channel, bool reserved) {
  if (validChannel(channel)) ch_[channel].reserved = reserved;
}

bool Mixer::isReserved(int channel) const { return validChannel(channel) && ch_[channel].reserved; }

int Mixer::freeChannel() const {
  for (int n = 1; n <= kChannelCount; ++n)
    if (!ch_[n].active && !ch_[n].reserved) return n;
  return 0;
}

bool Mixer::rampGain(Channel& c, float* gain, int n) {
  bool stopNow = false;
  for (int i = 0; i < n; ++i) {
    if (c.fade.active) {
      // Counting down first puts the exact target on the last frame: a 3-frame fade from 0 to 1
      // gives 1/3, 2/3, 1. Later frames of the block keep the target.
      if (--c.fade.left <= 0) {
        c.volume = c.fade.target;  // exact end, no rounding left over
        c.fade.active = false;
        stopNow = c.fade.stopAtEnd;
      } else {
        c.volume = clamp01(c.volume + c.fade.step);
      }
    }
    gain[i] = static_cast<float>(c.volume);
  }
  return stopNow;
}

bool Mixer::loopOrFinish(Channel& c, int number, bool& rewound) {
  // A count of -1 is never lowered, so it loops for ever. When seek(0) fails the sound ends as
  // completed, even with loops left.
  if (c.loopsLeft != 0 && !rewound && c.src->seek(0)) {
    if (c.loopsLeft > 0) --c.loopsLeft;
    rewound = true;
    return true;
  }
  finish(c, number, true);
  return false;
}

// A 100-frame clip with one loop and n = 256 gives 100 frames, rewinds, gives 100 more and
// finishes; 200 is returned and mix() adds nothing for the last 56.
int Mixer::produce(Channel& c, int number, float* buf, int n) {
  int got = 0;
  bool rewound = false;  // guards against a source that yields nothing after a rewind
  for (;;) {
    // Checked before and after each read, so a clip ends on the frame it runs out.
    if (c.limitLeft == 0) {
      finish(c, number, true);
      break;
    }
    bool atEnd = c.src->length() >= 0 && c.src->position() >= c.src->length();
    if (atEnd) {
      if (loopOrFinish(c, number, rewound)) continue;
      break;
    }
    // Tested after the end checks, so a sound of known length whose last frame fills the block
    // ends in this mix, not the next.
    if (got == n) break;
    int want = n - got;
    if (c.limitLeft >= 0) want = static_cast<int>(std::min<int64_t>(want, c.limitLeft));
    int r = c.src->read(buf + got * kMixChannels, want);
    got += r;
    if (c.limitLeft >= 0) c.limitLeft -= r;
    if (r > 0) rewound = false;
    if (r < want && c.limitLeft != 0) {
      // The file ended before its stated length (or never stated one).
      if (loopOrFinish(c, number, rewound)) continue;
      break;
    }
  }
  return got;
}

void Mixer::mix(float* out, int frames) {
  std::fill(out, out + static_cast<size_t>(frames) * kMixChannels, 0.0f);
  voice_.resize(static_cast<size_t>(frames) * kMixChannels);
  gain_.resize(static_cast<size_t>(frames));
  for (int n = 1; n <= kChannelCount; ++n) {
    Channel& c = ch_[n];
    // Called for idle and paused channels too, so a fade keeps to mixed time whatever the channel
    // does.
    bool stopAfter = rampGain(c, gain_.data(), frames);
    if (c.active && !c.paused) {
      int got = produce(c, n, voice_.data(), frames);
      for (int i = 0; i < got; ++i) {
        out[i * 2] += voice_[i * 2] * gain_[i];
        out[i * 2 + 1] += voice_[i * 2 + 1] * gain_[i];
      }
    }
    // A sound that ran out in produce() is already finished, and the active test keeps it from
    // being finished twice.
    if (stopAfter && c.active) finish(c, n, false);
  }
  const float m = static_cast<float>(master_);
  // Clamping comes after the master volume: two voices at 0.8 sum to 1.6, cut to 1 at master 1 but
  // passed as 0.8 at master 0.5.
  for (size_t i = 0; i < static_cast<size_t>(frames) * kMixChannels; ++i) out[i] = std::clamp(out[i] * m, -1.0f, 1.0f);
  mixed_ += frames;
}

std::vector<PendingCompletion> Mixer::takeCompletions() {
  std::vector<PendingCompletion> out;
  out.swap(done_);
  return out;
}

}  // namespace engine::audio
