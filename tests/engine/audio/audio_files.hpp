#pragma once
// Writes small audio files for the tests with libsndfile (WAV, OGG, and MP3
// through its LAME encoder), so decoding is tested on real files.
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_dir.hpp"

namespace testaudio {

enum class Wave { sine, constant };

// ms of audio at rate with channels; a 440 Hz sine at 0.5, or a constant 0.5.
inline bool writeTone(const std::string& path, double ms, int rate = 44100, int channels = 1,
                      int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16, Wave wave = Wave::sine) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = format;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!f) return false;
  auto frames = static_cast<sf_count_t>(std::llround(ms * rate / 1000.0));
  std::vector<float> buf(static_cast<size_t>(frames) * channels);
  for (sf_count_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      buf[i * channels + c] =
          wave == Wave::constant ? 0.5f : static_cast<float>(0.5 * std::sin(2 * M_PI * 440.0 * i / rate));
  bool ok = sf_writef_float(f, buf.data(), frames) == frames;
  sf_close(f);
  return ok;
}

// Frames and root-mean-square level of a file, read back with libsndfile.
struct FileLevel {
  sf_count_t frames = 0;
  int channels = 0;
  double rms = 0;
};
inline FileLevel measure(const std::string& path) {
  FileLevel r;
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  if (!f) return r;
  std::vector<float> buf(static_cast<size_t>(info.frames) * info.channels);
  r.frames = sf_readf_float(f, buf.data(), info.frames);
  r.channels = info.channels;
  double sum = 0;
  for (float v : buf) sum += double(v) * v;
  r.rms = buf.empty() ? 0 : std::sqrt(sum / buf.size());
  sf_close(f);
  return r;
}

}  // namespace testaudio
