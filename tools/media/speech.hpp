#pragma once
// The narrators' voices: espeak-ng, run as a process for each cue.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace media {

struct Voice {
  std::string name;          // an espeak-ng voice
  int wordsPerMinute = 140;  // a calm bedtime pace
};

// The voice of a narrated variant; empty for an unknown variant.
Voice voiceFor(const std::string& variant);

struct Speech {
  int rate = 0;
  std::vector<int16_t> samples;  // mono
};

// One text spoken alone; nothing, with the reason in `error`, when espeak-ng
// cannot be run or gives no audio. The text goes to the program on its
// standard input, never on its command line.
std::optional<Speech> speak(const std::string& text, const Voice& voice, std::string& error);

// The version line of the installed espeak-ng ("" when it cannot be run).
std::string espeakVersion();

// The first and last sample at or above `dbfs` (−45 dBFS for narration);
// nothing for silence.
std::optional<std::pair<size_t, size_t>> soundingRange(const std::vector<int16_t>& samples, double dbfs);

// A RIFF WAV file's mono 16-bit samples (the data may run to the end of the
// bytes when the writer could not tell its size).
std::optional<Speech> parseWav(const std::string& bytes, std::string& error);

}  // namespace media
