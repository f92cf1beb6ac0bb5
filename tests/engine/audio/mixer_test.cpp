/*
 * Plays clips of known length and level and checks channels, positions, volumes and completions.
 * Without a device, time moves only when a test calls advance(), so the ends of plays can be
 * checked to the millisecond. A play that ends queues a completion, and its callback runs later,
 * in dispatchCompletions(). Most tests go through AudioSystem; one drives the Mixer directly to
 * check its arithmetic, and the last opens SDL's dummy device, where the device keeps the time
 * instead.
 */
#include "engine/audio/mixer.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>

#include "engine/audio/audio_system.hpp"
#include "engine/audio/music.hpp"
#include "engine/core/errors.hpp"
#include "tests/engine/audio/audio_files.hpp"

using namespace engine::audio;

namespace {

// One second of a constant 0.5 (mono), so mixed levels are easy to predict.
class MixerTiming : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testsupport::testScratchDir("services");
    path_ = (dir_ / "one-second.wav").string();
    ASSERT_TRUE(
        testaudio::writeTone(path_, 1000, 44100, 1, SF_FORMAT_WAV | SF_FORMAT_FLOAT, testaudio::Wave::constant));
    auto r = audio_.loadSound(path_);
    ASSERT_TRUE(r) << r.error;
    sound_ = r.clip;
  }
  // Replaces any callback already in the options. The log is held by reference, so it has to
  // outlive the last dispatch.
  PlayOptions recordTo(std::vector<CompletionEvent>& log, PlayOptions o = {}) {
    o.onComplete = [&log](const CompletionEvent& e) { log.push_back(e); };
    return o;
  }
  // Dispatches the completions: exactly one play has ended, and it ran to its end.
  void expectOneCompletedPlay(const std::vector<CompletionEvent>& done) {
    audio_.dispatchCompletions();
    ASSERT_EQ(done.size(), 1u);
    EXPECT_TRUE(done[0].completed);
  }
  // The channel still plays 1 ms before `ms` from now (at `positionBefore` in
  // its clip, when given) and has ended 1 ms after.
  void expectEndsIn(int channel, double ms, std::optional<double> positionBefore = std::nullopt) {
    // The two steps bracket the end: for 400 ms the channel must still play at 399 and be idle at
    // 401. Time is left 1 ms past the end.
    audio_.advance(ms - 1);
    EXPECT_TRUE(audio_.isPlaying(channel));
    if (positionBefore) {
      EXPECT_NEAR(audio_.positionMs(channel), *positionBefore, 0.05);
    }
    audio_.advance(2);
    EXPECT_FALSE(audio_.isActive(channel));
  }

  std::filesystem::path dir_;
  std::string path_;
  AudioSystem audio_;
  ClipPtr sound_;
};

TEST_F(MixerTiming, PlaysOnTheLowestFreeChannelAndCompletesOnTheFrameLoop) {
  std::vector<CompletionEvent> done;
  PlayResult a = audio_.play(sound_, recordTo(done));
  PlayResult b = audio_.play(sound_);
  ASSERT_TRUE(a) << a.error;
  EXPECT_EQ(a.channel, 1);
  EXPECT_EQ(b.channel, 2);
  audio_.advance(500);
  EXPECT_TRUE(audio_.isPlaying(1));
  EXPECT_NEAR(audio_.positionMs(1), 500, 0.05);
  // The second step lands exactly on the clip's end at 1000 ms, and the channel is free at once,
  // not one step later.
  audio_.advance(500);
  EXPECT_FALSE(audio_.isActive(1));
  EXPECT_TRUE(done.empty());  // nothing runs until the frame loop asks
  audio_.dispatchCompletions();
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0].channel, 1);
  EXPECT_TRUE(done[0].completed);
  EXPECT_EQ(done[0].clip, sound_);
}

TEST_F(MixerTiming, StartPositionShortensThePlay) {
  std::vector<CompletionEvent> done;
  PlayOptions o;
  o.channel = 5;
  o.startMs = 600;
  ASSERT_TRUE(audio_.play(sound_, recordTo(done, o)));
  EXPECT_NEAR(audio_.positionMs(5), 600, 0.05);
  // Of the 1000 ms clip, 400 are left after a start at 600.
  expectEndsIn(5, 400);
  expectOneCompletedPlay(done);
}

// Starting beyond the clip is no error: the play is accepted, then ends in the next advance and
// still reports a completion.
TEST_F(MixerTiming, StartPastTheEndEndsAtOnce) {
  std::vector<CompletionEvent> done;
  PlayOptions o;
  o.startMs = 5000;
  ASSERT_TRUE(audio_.play(sound_, recordTo(done, o)));
  audio_.advance(1);
  audio_.dispatchCompletions();
  EXPECT_EQ(done.size(), 1u);
}

TEST_F(MixerTiming, APlayMayStartPausedAtItsSeekPoint) {
  PlayOptions o;
  o.startMs = 200;
  o.durationMs = 300;
  o.paused = true;
  PlayResult r = audio_.play(sound_, o);
  // Neither the position nor the 300 ms limit moves during this second.
  audio_.advance(1000);
  EXPECT_TRUE(audio_.isPaused(r.channel));
  EXPECT_NEAR(audio_.positionMs(r.channel), 200, 0.05);
  audio_.resume(r.channel);
  // The play ends at 500 ms in the clip, by its limit and not by the clip's end.
  expectEndsIn(r.channel, 300);
}

TEST_F(MixerTiming, DurationLimitCountsOnlyPlayingTime) {
  std::vector<CompletionEvent> done;
  PlayOptions o;
  o.channel = 3;
  o.durationMs = 300;
  ASSERT_TRUE(audio_.play(sound_, recordTo(done, o)));
  audio_.advance(100);
  audio_.pause(3);
  audio_.advance(1000);
  EXPECT_TRUE(audio_.isPaused(3));
  EXPECT_FALSE(audio_.isPlaying(3));
  EXPECT_NEAR(audio_.positionMs(3), 100, 0.05);
  audio_.resume(3);
  // 100 of the 300 ms were used before the pause, and the paused second counts for nothing, so 200
  // remain. Ending at the limit counts as completed, as the next line checks.
  expectEndsIn(3, 200);
  expectOneCompletedPlay(done);
}

TEST_F(MixerTiming, LoopsRepeatTheClipAndForeverNeverEnds) {
  std::vector<CompletionEvent> done;
  PlayOptions twice;
  twice.channel = 1;
  // Counts the repeats after the first pass, so the clip is heard three times and lasts 3000 ms. A
  // value of -1 repeats without end.
  twice.loops = 2;
  PlayOptions forever;
  forever.channel = 2;
  forever.loops = -1;
  ASSERT_TRUE(audio_.play(sound_, recordTo(done, twice)));
  ASSERT_TRUE(audio_.play(sound_, forever));
  // The position is within the clip and starts again at each pass: 2999 ms into the play it stands
  // at 999.
  expectEndsIn(1, 3000, 999);
  audio_.advance(60000);
  EXPECT_TRUE(audio_.isPlaying(2));
  audio_.dispatchCompletions();
  EXPECT_EQ(done.size(), 1u);
}

TEST_F(MixerTiming, LoopsAndDurationLimitTogether) {
  PlayOptions o;
  o.loops = -1;
  o.durationMs = 2500;
  PlayResult r = audio_.play(sound_, o);
  // The limit covers the whole play and not each pass: it cuts the third pass, at 499 ms one
  // millisecond before the end.
  expectEndsIn(r.channel, 2500, 499);
}

// Each play gets its own completion, also when another play takes its channel, so the callback is
// told of an early end with completed set to false.
TEST_F(MixerTiming, StopAndReplaceReportNotCompleted) {
  std::vector<CompletionEvent> done;
  PlayOptions on4;
  on4.channel = 4;
  ASSERT_TRUE(audio_.play(sound_, recordTo(done, on4)));
  ASSERT_TRUE(audio_.play(sound_, recordTo(done, on4)));  // replaces the first
  audio_.stop(4);
  audio_.dispatchCompletions();
  ASSERT_EQ(done.size(), 2u);
  EXPECT_FALSE(done[0].completed);
  EXPECT_FALSE(done[1].completed);
  EXPECT_FALSE(audio_.isActive(4));
}

TEST_F(MixerTiming, FadesEndOnTimeWithTheExactTarget) {
  PlayOptions o;
  o.channel = 20;
  o.loops = -1;
  ASSERT_TRUE(audio_.play(sound_, o));
  audio_.setVolume(20, 0.5);
  audio_.fadeTo(20, 0.0, 500);
  audio_.advance(250);
  // Halfway through the fade from 0.5 to 0.
  EXPECT_NEAR(audio_.volume(20), 0.25, 1e-3);
  // If the call began a new fade, the volume would stand at 0.125 after the next 250 ms instead of
  // 0.
  audio_.fadeTo(20, 0.0, 500);  // the same target again: keeps the end at 500 ms
  audio_.advance(250);
  EXPECT_EQ(audio_.volume(20), 0.0);
  EXPECT_TRUE(audio_.isPlaying(20));  // a fade only changes the volume

  audio_.fadeTo(20, 1.0, 500);
  audio_.advance(100);
  // After 100 of 500 ms the volume has reached 0.2, and the new fade runs from there to 0.4.
  audio_.fadeTo(20, 0.4, 100);  // a new target starts from where the volume stands
  audio_.advance(100);
  EXPECT_EQ(audio_.volume(20), 0.4);

  audio_.fadeTo(20, 0.8, 0);  // no time: at once
  EXPECT_EQ(audio_.volume(20), 0.8);
}

TEST_F(MixerTiming, FadeGoesOnWhileTheChannelIsPaused) {
  // Loops for ever, so the play can't end by itself while the fade is watched.
  ASSERT_TRUE(audio_.play(sound_, PlayOptions{7, -1, 0, -1, nullptr}));
  audio_.pause(7);
  audio_.fadeTo(7, 0.0, 500);
  audio_.advance(500);
  EXPECT_EQ(audio_.volume(7), 0.0);
  EXPECT_TRUE(audio_.isPaused(7));
}

// Without a channel number, pause, resume and stop act on all channels in use. Channel 2 has no
// play and must not come out as paused.
TEST_F(MixerTiming, PauseAndResumeAllTouchOnlyActiveChannels) {
  audio_.play(sound_, PlayOptions{1, -1, 0, -1, nullptr});
  audio_.play(sound_, PlayOptions{9, -1, 0, -1, nullptr});
  audio_.pause();
  EXPECT_TRUE(audio_.isPaused(1));
  EXPECT_TRUE(audio_.isPaused(9));
  EXPECT_FALSE(audio_.isPaused(2));
  audio_.resume();
  EXPECT_TRUE(audio_.isPlaying(1));
  EXPECT_TRUE(audio_.isPlaying(9));
  audio_.stop();
  EXPECT_FALSE(audio_.isActive(1));
  EXPECT_FALSE(audio_.isActive(9));
}

TEST_F(MixerTiming, SeekMovesAPlayingChannel) {
  PlayResult r = audio_.play(sound_);
  audio_.advance(100);
  ASSERT_TRUE(audio_.seek(r.channel, 900));
  expectEndsIn(r.channel, 100);
  // The play has ended by now, and a seek doesn't bring it back.
  EXPECT_FALSE(audio_.seek(r.channel, 0));  // idle channel
}

TEST_F(MixerTiming, CompletionCallbackMayStartTheNextPlay) {
  int plays = 0;
  // A std::function rather than auto, because the callback passes itself to the next play. It also
  // starts that play on the channel that has just ended, so the channel must be free, and the
  // queue open to changes, while callbacks run.
  std::function<void(const CompletionEvent&)> again = [&](const CompletionEvent& e) {
    if (++plays < 3) audio_.play(sound_, PlayOptions{e.channel, 0, 0, -1, again});
  };
  audio_.play(sound_, PlayOptions{6, 0, 0, -1, again});
  // The callbacks of rounds one and two start another play, the third does not, and a fourth round
  // shows that nothing more follows.
  for (int i = 0; i < 4; ++i) {
    audio_.advance(1001);
    audio_.dispatchCompletions();
  }
  EXPECT_EQ(plays, 3);
}

// An exception from a callback must not leave dispatchCompletions(), where it would break the
// frame loop; with a hook passed in it is counted there.
TEST_F(MixerTiming, ThrowingCompletionGoesToTheErrorHook) {
  engine::ErrorHook hook;
  hook.setSwallowAll(true);
  audio_.play(sound_, PlayOptions{1, 0, 0, -1, [](const CompletionEvent&) { throw std::runtime_error("boom"); }});
  audio_.advance(1001);
  audio_.dispatchCompletions(&hook);
  EXPECT_EQ(hook.errorCount(), 1);
}

TEST_F(MixerTiming, NoFreeChannelIsAnError) {
  // Takes channel 32 out of the automatic choice, which leaves 31 to fill.
  audio_.reserveChannel(32);
  // Channel 0 asks for any free channel. Loops without end keep all of them busy.
  for (int i = 1; i <= 31; ++i) ASSERT_TRUE(audio_.play(sound_, PlayOptions{0, -1, 0, -1, nullptr}));
  // 0 means none is free; channel numbers start at 1.
  EXPECT_EQ(audio_.freeChannel(), 0);
  PlayResult r = audio_.play(sound_);
  EXPECT_FALSE(r);
  EXPECT_FALSE(r.error.empty());
  EXPECT_TRUE(audio_.play(sound_, PlayOptions{32, 0, 0, -1, nullptr}));  // by number it still plays
}

TEST_F(MixerTiming, CaptureWritesTheMixWithVolumes) {
  std::string wav = (dir_ / "mix.wav").string();
  ASSERT_TRUE(audio_.startCapture(wav));
  audio_.setMasterVolume(0.5);
  audio_.play(sound_, PlayOptions{2, 0, 0, -1, nullptr});
  audio_.setVolume(2, 0.5);
  audio_.advance(1000);
  audio_.advance(500);  // silence after the end
  audio_.stopCapture();
  auto level = testaudio::measure(wav);
  // 1500 ms at 44100 frames a second. The silent part is written too, so the file keeps the full
  // length.
  EXPECT_EQ(level.frames, 66150);
  EXPECT_EQ(level.channels, 2);
  // 0.5 × 0.5 × 0.5 for two thirds of the time, then silence.
  EXPECT_NEAR(level.rms, 0.125 * std::sqrt(2.0 / 3.0), 2e-3);
}

TEST_F(MixerTiming, FractionalFramesCarryOverAcrossAdvances) {
  // Each step is 1837.5 frames. Dropping the half each time would give 44088 after 24 steps, so
  // the rest has to be carried over.
  for (int i = 0; i < 24; ++i) audio_.advance(1000.0 / 24);
  EXPECT_EQ(audio_.mixedFrames(), 44100);
}

TEST_F(MixerTiming, DisposeStopsEveryChannelOfTheClip) {
  audio_.play(sound_, PlayOptions{1, -1, 0, -1, nullptr});
  audio_.play(sound_, PlayOptions{2, -1, 0, -1, nullptr});
  // Looping plays don't end by themselves, so both channels are idle because of the dispose.
  audio_.dispose(sound_);
  EXPECT_FALSE(audio_.isActive(1));
  EXPECT_FALSE(audio_.isActive(2));
}

TEST_F(MixerTiming, StreamsPlayLikeSounds) {
  auto s = audio_.loadStream(path_);
  ASSERT_TRUE(s) << s.error;
  PlayOptions o;
  o.startMs = 250;
  o.loops = 1;
  PlayResult r = audio_.play(s.clip, o);
  // The first pass has 750 ms left and the repeat adds a full 1000: a repeat begins at the clip's
  // start, not at startMs.
  expectEndsIn(r.channel, 1750);
}

// The music cross-fade: the first loop fades in, a new one cross-fades, the same one does nothing.
TEST_F(MixerTiming, BackgroundMusicCrossFadesOverItsOwnChannels) {
  std::string other = (dir_ / "other.wav").string();
  ASSERT_TRUE(testaudio::writeTone(other, 700, 22050));
  BackgroundMusic music(audio_);
  // Creating the music takes its channel out of the automatic choice, so sound effects can't land
  // on it.
  EXPECT_NE(audio_.freeChannel(), BackgroundMusic::kChannelA);

  ASSERT_TRUE(music.play(path_));
  int first = music.currentChannel();
  EXPECT_EQ(first, BackgroundMusic::kChannelA);
  // The first piece starts silent and reaches full volume after 500 ms.
  EXPECT_EQ(audio_.volume(first), 0.0);
  audio_.advance(500);
  EXPECT_EQ(audio_.volume(first), 1.0);

  audio_.advance(200);
  ASSERT_TRUE(music.play(path_));  // already playing: nothing changes
  EXPECT_EQ(music.currentChannel(), first);
  EXPECT_EQ(audio_.volume(first), 1.0);

  ASSERT_TRUE(music.play(other));
  int second = music.currentChannel();
  EXPECT_EQ(second, BackgroundMusic::kChannelB);
  audio_.advance(250);
  EXPECT_NEAR(audio_.volume(first), 0.5, 1e-3);
  EXPECT_NEAR(audio_.volume(second), 0.5, 1e-3);
  audio_.advance(250);
  // The old channel is stopped once it has faded out. A plain fadeTo would leave it playing at
  // volume 0.
  EXPECT_FALSE(audio_.isActive(first));
  EXPECT_EQ(audio_.volume(second), 1.0);
  audio_.advance(5000);  // loops for ever
  EXPECT_TRUE(audio_.isPlaying(second));
  EXPECT_EQ(music.current(), other);

  std::string err;
  // The file is missing, and the call must find that out before it touches the running piece.
  EXPECT_FALSE(music.play((dir_ / "missing.mp3").string(), &err));
  EXPECT_EQ(music.current(), other);  // a bad file leaves the music alone
  music.stop();
  audio_.advance(500);
  EXPECT_FALSE(audio_.isActive(second));
  EXPECT_EQ(music.current(), "");
}

// Mixing arithmetic on the mixer itself, with in-memory frames.
TEST(Mixer, SumsChannelsWithVolumesAndClipsTheResult) {
  // 100 stereo frames of 0.5. The three mixes below take 10 each, so none of the sources runs dry.
  auto frames = std::make_shared<std::vector<float>>(2 * 100, 0.5f);
  std::string dir = testsupport::scratchDir("services", "mixer-sum").string();
  ASSERT_TRUE(
      testaudio::writeTone(dir + "/c.wav", 10, 44100, 1, SF_FORMAT_WAV | SF_FORMAT_FLOAT, testaudio::Wave::constant));
  ClipPtr clip = Clip::loadSound(dir + "/c.wav", nullptr);
  ASSERT_TRUE(clip);

  Mixer m;
  std::string err;
  // The samples come from the source passed in. play returns the channel it used.
  ASSERT_EQ(m.play(clip, std::make_unique<BufferSource>(frames), PlayOptions{1, 0, 0, -1, nullptr}, &err), 1);
  ASSERT_EQ(m.play(clip, std::make_unique<BufferSource>(frames), PlayOptions{2, 0, 0, -1, nullptr}, &err), 2);
  m.setVolume(2, 0.5);
  std::vector<float> out(2 * 10);
  m.mix(out.data(), 10);
  // 0.5 at full volume plus 0.5 at half volume.
  EXPECT_FLOAT_EQ(out[0], 0.75f);
  m.setVolume(2, 1.0);
  ASSERT_EQ(m.play(clip, std::make_unique<BufferSource>(frames), PlayOptions{3, 0, 0, -1, nullptr}, &err), 3);
  m.mix(out.data(), 10);
  EXPECT_FLOAT_EQ(out[0], 1.0f);  // 1.5 clipped
  m.setMasterVolume(0.2);
  m.mix(out.data(), 10);
  // The master volume applies before the clipping: 1.5 × 0.2 is 0.3, while clipping first would
  // give 0.2.
  EXPECT_FLOAT_EQ(out[1], 0.3f);
}

TEST(AudioDevice, TheDeviceCallbackMixesThroughTheSameMixer) {
  // SDL's dummy driver stands in for a sound card: it pulls from its own thread.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string dir = testsupport::scratchDir("services", "device").string();
  ASSERT_TRUE(testaudio::writeTone(dir + "/t.wav", 200));
  AudioSystem a;
  // A machine without any audio driver skips the test and does not fail it.
  if (!a.openDevice()) GTEST_SKIP() << "no SDL audio driver at all";
  EXPECT_TRUE(a.hasDevice());
  auto s = a.loadSound(dir + "/t.wav");
  ASSERT_TRUE(s);
  bool done = false;
  // A plain bool is enough although the device has its own thread, because the callback runs in
  // dispatchCompletions() on this one.
  ASSERT_TRUE(a.play(s.clip, PlayOptions{1, 0, 0, -1, [&](const CompletionEvent&) { done = true; }}));
  a.advance(5000);  // ignored: the device keeps time
  // Waits up to 3 seconds for a clip of 200 ms and leaves as soon as it is done, so a slow machine
  // doesn't fail the test.
  for (int i = 0; i < 300 && !done; ++i) {
    SDL_Delay(10);
    a.dispatchCompletions();
  }
  EXPECT_TRUE(done);
  EXPECT_GT(a.mixedFrames(), 0);
  a.closeDevice();
  EXPECT_FALSE(a.hasDevice());
  // Read after the device is closed, when its thread no longer adds frames; the difference below
  // is then exactly one second.
  int64_t before = a.mixedFrames();
  a.advance(1000);  // without a device, advance() keeps time again
  EXPECT_EQ(a.mixedFrames() - before, 44100);
}

}  // namespace
