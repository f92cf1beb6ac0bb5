// Cost of the mixer: one second of audio mixed with many channels busy, and
// the decoding of a stream, both as the virtual clock drives them.
#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "bench/bench_support.hpp"
#include "engine/audio/audio_system.hpp"

namespace {

// Test sounds in a scratch folder of the system's, removed at exit.
std::string benchFile(const char* name, int format) {
  static benchsupport::ScratchDir dir;
  std::string path = (dir.path() / name).string();
  if (std::filesystem::exists(path)) return path;
  SF_INFO info{};
  info.samplerate = 44100;
  info.channels = 2;
  info.format = format;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  std::vector<float> buf(44100 * 2 * 10);
  for (size_t i = 0; i < buf.size(); ++i) buf[i] = static_cast<float>(0.3 * std::sin(i * 0.01));
  sf_writef_float(f, buf.data(), 44100 * 10);
  sf_close(f);
  return path;
}

// One second of mix with `channels` looping sounds on them.
void BM_MixOneSecond(benchmark::State& state) {
  engine::audio::AudioSystem audio;
  auto clip = audio.loadSound(benchFile("ten-seconds.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16)).clip;
  for (int c = 1; c <= state.range(0); ++c) audio.play(clip, {c, -1, 0, -1, nullptr});
  for (auto _ : state) audio.advance(1000);
}
BENCHMARK(BM_MixOneSecond)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);

// One second of an MP3 stream decoded progressively while it plays.
void BM_Mp3StreamOneSecond(benchmark::State& state) {
  engine::audio::AudioSystem audio;
  auto clip = audio.loadStream(benchFile("ten-seconds.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III)).clip;
  audio.play(clip, {1, -1, 0, -1, nullptr});
  for (auto _ : state) audio.advance(1000);
}
BENCHMARK(BM_Mp3StreamOneSecond)->Unit(benchmark::kMillisecond);

}  // namespace
