#pragma once
// A tiny additive synthesiser for the app's chimes, effects and music loops.
#include <string>
#include <vector>

namespace assetgen {

enum class Voice { Sine, Bell, Pluck, Soft, Buzz, Vowel };

class Track {
 public:
  Track(double seconds, int rate);

  // A note: frequency in Hz, start and length in seconds, peak amplitude.
  // `glide` multiplies the pitch over the note's length (1 = steady).
  void note(Voice v, double freq, double start, double length, double amp, double glide = 1, double vibrato = 0);
  // Filtered noise: `brightness` 0..1 (low rumble .. hiss); `sweep` moves it over the length.
  void noise(double start, double length, double amp, double brightness, double sweep = 0, unsigned seed = 1);
  void normalize(float peak = 0.8f);
  // Short fades at both ends so that the file starts and ends on silence.
  void fadeEdges(double seconds = 0.01);

  const std::vector<float>& samples() const { return s_; }
  int rate() const { return rate_; }

 private:
  int rate_;
  std::vector<float> s_;
};

// Semitones above A4 (440 Hz) to Hz.
double pitch(double semitones);

// The named sound of the manifest; empty when the recipe is unknown.
std::vector<float> makeSound(const std::string& recipe, int rate);

}  // namespace assetgen
