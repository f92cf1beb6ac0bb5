/*
 * Puts a thread-safe front on one mixer. Frames leave the mixer through mixInto, called either by
 * the SDL callback on the audio thread or by advance() when there is no device, and an open
 * capture file receives the same frames. Calls that touch the mixer or the capture handle hold
 * Lock, because the callback uses both. Slow or foreign work, such as opening files and running
 * completion callbacks, is done outside the lock.
 */
#include "engine/audio/audio_system.hpp"

#include <SDL.h>
#include <sndfile.h>

#include <cmath>

#include "engine/core/errors.hpp"
#include "engine/io/log.hpp"

namespace engine::audio {

namespace {
// The most frames advance() mixes in one pass, which fixes the size of scratch_.
constexpr int kChunkFrames = 4096;
}

// SDL does not run the callback while its device lock is held. With no device there is no second
// thread, and the lock does nothing.
AudioSystem::Lock::Lock(const AudioSystem& a) : device_(a.device_) {
  if (device_) SDL_LockAudioDevice(device_);
}

AudioSystem::Lock::~Lock() {
  if (device_) SDL_UnlockAudioDevice(device_);
}

// The device goes first, so no callback can be running when the capture file is closed.
AudioSystem::~AudioSystem() {
  closeDevice();
  stopCapture();
}

bool AudioSystem::openDevice() {
  if (device_) return true;
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      logLine(std::string("audio: no audio subsystem (") + SDL_GetError() + "); running silent");
      return false;
    }
    // Set only when this object started the subsystem, so closeDevice leaves alone one that was
    // already running.
    ownsSubsystem_ = true;
  }
  SDL_AudioSpec want{};
  want.freq = kMixRate;
  want.format = AUDIO_F32SYS;
  want.channels = kMixChannels;
  want.samples = 1024;
  want.callback = &AudioSystem::deviceCallback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No allowed changes: SDL converts to whatever the hardware takes.
  SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (dev == 0) {
    logLine(std::string("audio: no output device (") + SDL_GetError() + "); running silent");
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsSubsystem_ = false;
    return false;
  }
  device_ = dev;
  // SDL opens a device paused; this call starts the callbacks.
  SDL_PauseAudioDevice(dev, 0);
  return true;
}

void AudioSystem::closeDevice() {
  if (device_) {
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
  if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  ownsSubsystem_ = false;
}

void AudioSystem::deviceCallback(void* self, unsigned char* stream, int len) {
  // SDL holds the device lock while it runs this.
  auto* a = static_cast<AudioSystem*>(self);
  // SDL counts in bytes: with two channels of 4-byte floats, 8192 bytes are 1024 frames.
  a->mixInto(reinterpret_cast<float*>(stream), len / static_cast<int>(sizeof(float) * kMixChannels));
}

void AudioSystem::mixInto(float* out, int frames) {
  mixer_.mix(out, frames);
  if (capture_) sf_writef_float(static_cast<SNDFILE*>(capture_), out, frames);
}

// Turns elapsed time into whole frames and keeps the remainder. At a mix rate of 48000, for
// example, 10.01 ms is 480.48 frames: 480 are mixed now and 0.48 waits for the next call.
void AudioSystem::advance(double ms) {
  if (device_ || ms <= 0) return;  // a device keeps its own time
  pendingFrames_ += ms * kMixRate / 1000.0;
  // The small addition keeps a sum that rounding left just under a whole number, such as
  // 479.9999999999, from losing a frame.
  auto frames = static_cast<int64_t>(std::floor(pendingFrames_ + 1e-9));
  pendingFrames_ -= static_cast<double>(frames);
  scratch_.resize(static_cast<size_t>(kChunkFrames) * kMixChannels);
  Lock lock(*this);
  // A long step is mixed in pieces: 10000 frames go as 4096, 4096 and 1808.
  while (frames > 0) {
    int n = static_cast<int>(std::min<int64_t>(frames, kChunkFrames));
    mixInto(scratch_.data(), n);
    frames -= n;
  }
}

bool AudioSystem::startCapture(const std::string& path, std::string* error) {
  SF_INFO info{};
  info.samplerate = kMixRate;
  info.channels = kMixChannels;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!f) {
    if (error) *error = "cannot write " + path + ": " + sf_strerror(nullptr);
    return false;
  }
  // The new file is already open here, so a failed open leaves a running capture untouched. The
  // swap is locked because the callback writes through this handle.
  Lock lock(*this);
  if (capture_) sf_close(static_cast<SNDFILE*>(capture_));
  capture_ = f;
  return true;
}

// Does nothing when no capture runs. Closing lets libsndfile complete the WAV header, and the lock
// keeps the callback from writing to a closed handle.
void AudioSystem::stopCapture() {
  Lock lock(*this);
  if (capture_) sf_close(static_cast<SNDFILE*>(capture_));
  capture_ = nullptr;
}

// Needs no lock, since decoding touches neither the mixer nor the capture.
LoadResult AudioSystem::loadSound(const std::string& path) {
  LoadResult r;
  r.clip = Clip::loadSound(path, &r.error);
  return r;
}

LoadResult AudioSystem::loadStream(const std::string& path) {
  LoadResult r;
  r.clip = Clip::loadStream(path, &r.error);
  return r;
}

void AudioSystem::dispose(const ClipPtr& clip) {
  if (!clip) return;
  Lock lock(*this);
  mixer_.stopClip(clip.get());
}

// On a null clip or a source that cannot be opened, the channel stays 0 and the mixer is not
// touched.
PlayResult AudioSystem::play(const ClipPtr& clip, PlayOptions opts) {
  PlayResult r;
  if (!clip) {
    r.error = "nothing to play";
    return r;
  }
  // Opening the file happens here, outside the lock, so the mixing thread never waits on it.
  auto src = clip->makeSource(&r.error);
  if (!src) return r;
  Lock lock(*this);
  r.channel = mixer_.play(clip, std::move(src), std::move(opts), &r.error);
  return r;
}

void AudioSystem::stop(int channel) {
  Lock lock(*this);
  mixer_.stop(channel);
}

void AudioSystem::pause(int channel) {
  Lock lock(*this);
  mixer_.pause(channel);
}

void AudioSystem::resume(int channel) {
  Lock lock(*this);
  mixer_.resume(channel);
}

bool AudioSystem::seek(int channel, double ms) {
  Lock lock(*this);
  return mixer_.seek(channel, ms);
}

void AudioSystem::setVolume(int channel, double v) {
  Lock lock(*this);
  mixer_.setVolume(channel, v);
}

// Reads take the lock too, as the audio thread may be changing the mixer at the same moment.
double AudioSystem::volume(int channel) const {
  Lock lock(*this);
  return mixer_.volume(channel);
}

void AudioSystem::setMasterVolume(double v) {
  Lock lock(*this);
  mixer_.setMasterVolume(v);
}

double AudioSystem::masterVolume() const {
  Lock lock(*this);
  return mixer_.masterVolume();
}

void AudioSystem::fadeTo(int channel, double target, double ms) {
  Lock lock(*this);
  mixer_.fadeTo(channel, target, ms, false);
}

// Differs from fadeTo in the last argument alone, which asks the mixer to stop the channel at the
// end.
void AudioSystem::fadeOutAndStop(int channel, double ms) {
  Lock lock(*this);
  mixer_.fadeTo(channel, 0.0, ms, true);
}

bool AudioSystem::isActive(int channel) const {
  Lock lock(*this);
  return mixer_.isActive(channel);
}

bool AudioSystem::isPlaying(int channel) const {
  Lock lock(*this);
  return mixer_.isPlaying(channel);
}

bool AudioSystem::isPaused(int channel) const {
  Lock lock(*this);
  return mixer_.isPaused(channel);
}

double AudioSystem::positionMs(int channel) const {
  Lock lock(*this);
  return mixer_.positionMs(channel);
}

ClipPtr AudioSystem::clipOn(int channel) const {
  Lock lock(*this);
  return mixer_.clipOn(channel);
}

int AudioSystem::freeChannel() const {
  Lock lock(*this);
  return mixer_.freeChannel();
}

void AudioSystem::reserveChannel(int channel, bool reserved) {
  Lock lock(*this);
  mixer_.reserve(channel, reserved);
}

int64_t AudioSystem::mixedFrames() const {
  Lock lock(*this);
  return mixer_.mixedFrames();
}

// The due callbacks are taken from the mixer under the lock and run after its release, so a slow
// one does not hold up mixing. Completions that arise while they run wait for the next call.
// Without an error hook, an exception from a callback goes straight to the caller.
void AudioSystem::dispatchCompletions(ErrorHook* errors) {
  std::vector<PendingCompletion> due;
  {
    Lock lock(*this);
    due = mixer_.takeCompletions();
  }
  for (auto& p : due) {
    if (errors)
      errors->guard([&] { p.fn(p.event); });
    else
      p.fn(p.event);
  }
}

}  // namespace engine::audio
