/*
 * Builds sound effects and music loops from arithmetic, with no recorded samples. makeSound looks
 * a name up in the recipe table, creates a silent Track of the listed length, and lets the recipe
 * mix tones and noise bursts into its buffer. Every layer is added to what is already there, so
 * layers may overlap and be drawn in any order. Levels are settled only afterwards, by normalize
 * and then fadeEdges, so amplitudes inside a recipe matter only relative to each other.
 */
#include "tools/assetgen/synth.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>

namespace assetgen {

namespace {
constexpr double tau = 2 * std::numbers::pi;

// One sine component of a voice: ratio multiplies the note's frequency, amp is its level before
// the envelope.
struct Partial {
  double ratio, amp;
};

// The tables are static because note keeps the returned reference while it renders. Bell uses
// non-integer ratios, which gives a metallic ring, while the others stay on whole-number
// harmonics.
const std::vector<Partial>& partials(Voice v) {
  static const std::vector<Partial> sine{{1, 1}};
  static const std::vector<Partial> bell{{1, 1}, {2.76, 0.5}, {5.4, 0.25}, {8.93, 0.12}};
  static const std::vector<Partial> pluck{{1, 1}, {2, 0.5}, {3, 0.3}, {4, 0.15}, {5, 0.08}};
  static const std::vector<Partial> soft{{1, 1}, {2, 0.25}, {3, 0.06}};
  // Twelve harmonics at level 1/k, close to a sawtooth. Vowel shares this table and gets its
  // character later, from vowelWeight in note.
  static const std::vector<Partial> buzz = [] {
    std::vector<Partial> p;
    for (int k = 1; k <= 12; ++k) p.push_back({double(k), 1.0 / k});
    return p;
  }();
  switch (v) {
    case Voice::Sine: return sine;
    case Voice::Bell: return bell;
    case Voice::Pluck: return pluck;
    case Voice::Soft: return soft;
    case Voice::Buzz:
    case Voice::Vowel: return buzz;
  }
  return sine;
}

// Formant weighting of harmonic k for an "aah" sound.
double vowelWeight(double hz) {
  // A bell curve of height 1 at centre c that falls to about 0.37 at a distance of w.
  auto peak = [](double f, double c, double w) { return std::exp(-std::pow((f - c) / w, 2)); };
  // The 0.15 floor keeps harmonics between the peaks audible. At 750 Hz the result is about 1.22,
  // at 2600 Hz about 0.45. The peaks sit at fixed frequencies, so harmonics move through them as a
  // note glides.
  return 0.15 + peak(hz, 750, 250) + 0.7 * peak(hz, 1200, 300) + 0.3 * peak(hz, 2600, 400);
}

}  // namespace

// Equal temperament around 440 Hz: 12 gives 880, -12 gives 220, 3 gives about 523.
double pitch(double semitones) { return 440.0 * std::pow(2.0, semitones / 12.0); }

Track::Track(double seconds, int rate) : rate_(rate), s_(size_t(seconds * rate), 0.f) {}

// Adds one note to the buffer. glide is the ratio of final to initial frequency, reached
// exponentially over length, and vibrato is the depth of a 5.5 Hz wobble as a fraction of the
// frequency.
void Track::note(Voice v, double freq, double start, double length, double amp, double glide, double vibrato) {
  // A negative start is moved to 0, since converting a negative double to size_t is undefined.
  size_t i0 = size_t(std::max(0.0, start) * rate_);
  size_t n = size_t(length * rate_);
  bool sustained = v == Voice::Soft || v == Voice::Buzz || v == Voice::Vowel;
  // Time constant for the voices that ring out. By the end of the note Bell has dropped to e^-3
  // (about 5%), Pluck to e^-5 (under 1%) and Sine to e^-4 (about 2%).
  double decay = v == Voice::Bell ? length / 3 : v == Voice::Pluck ? length / 5 : length / 4;
  double attack = v == Voice::Soft ? std::min(0.08, length / 3) : sustained ? 0.02 : 0.003;
  const auto& parts = partials(v);
  std::vector<double> phase(parts.size(), 0.0);
  // Anything past the end of the track is cut off. A zero length gives n = 0, so the divisions by
  // length below are never reached.
  for (size_t k = 0; k < n && i0 + k < s_.size(); ++k) {
    double t = double(k) / rate_;
    double env = std::min(1.0, t / attack);
    // Sustained voices hold their level and ramp down linearly over the last 0.08 s; the others
    // decay from the first sample.
    if (sustained)
      env *= std::clamp((length - t) / 0.08, 0.0, 1.0);
    else
      env *= std::exp(-t / decay);
    double f = freq * std::pow(glide, t / length) * (1 + vibrato * std::sin(tau * 5.5 * t));
    double sum = 0;
    for (size_t p = 0; p < parts.size(); ++p) {
      double hz = f * parts[p].ratio;
      // Partials near half the sample rate would fold back as false lower tones. At 44100 Hz the
      // cut is about 20045 Hz.
      if (hz > rate_ / 2.2) continue;
      // Phase is accumulated per partial rather than computed as frequency times t, so changing
      // frequency through glide or vibrato causes no jumps in the waveform.
      phase[p] += tau * hz / rate_;
      double a = parts[p].amp;
      if (v == Voice::Vowel) a *= vowelWeight(hz);
      // p is the table index, so the fundamental (p = 0) is untouched, while the fifth partial (p
      // = 4) is down to about 9% after 0.1 s.
      if (v == Voice::Pluck) a *= std::exp(-t * p * 6);  // upper harmonics die first
      sum += a * std::sin(phase[p]);
    }
    s_[i0 + k] += float(amp * env * sum);
  }
}

void Track::noise(double start, double length, double amp, double brightness, double sweep, unsigned seed) {
  size_t i0 = size_t(std::max(0.0, start) * rate_);
  size_t n = size_t(length * rate_);
  // Unsigned arithmetic wraps by design here and in the loop. The same seed repeats the same
  // noise, so layered bursts need different seeds to differ.
  uint32_t state = seed * 2654435761u + 1;
  double lp = 0, lp2 = 0;
  for (size_t k = 0; k < n && i0 + k < s_.size(); ++k) {
    double t = double(k) / rate_;
    state = state * 1664525u + 1013904223u;
    // Drops the low 8 bits, the least random ones in this kind of generator, and maps the other 24
    // to the range -1 up to just below 1.
    double white = (state >> 8) / double(1 << 24) * 2 - 1;
    // Filter coefficient, moved by sweep in total over the burst: 0.1 with sweep 0.6 ends near
    // 0.7. The clamp keeps both smoothing stages stable and moving.
    double b = std::clamp(brightness + sweep * t / length, 0.01, 0.99);
    // Two one-pole low-pass stages in series; a smaller b gives a duller sound.
    lp += b * (white - lp);
    lp2 += b * (lp - lp2);
    double env = std::min(1.0, t / 0.005) * std::exp(-3 * t / length);
    // The gain rises with b, from 1.2 at 0.1 to 2.4 at 0.7, so an upward sweep also gets louder.
    s_[i0 + k] += float(amp * env * lp2 * (1 + 2 * b));
  }
}

// Scales the loudest sample to peak in either direction, so quiet tracks are raised too. A silent
// track is left alone, avoiding a division by zero.
void Track::normalize(float peak) {
  float m = 0;
  for (float v : s_) m = std::max(m, std::fabs(v));
  if (m > 0)
    for (float& v : s_) v *= peak / m;
}

void Track::fadeEdges(double seconds) {
  // Capped at half the track so the two ramps never overlap. The first and last samples become
  // exactly 0, which prevents clicks.
  size_t n = std::min(s_.size() / 2, size_t(seconds * rate_));
  for (size_t i = 0; i < n; ++i) {
    float g = float(i) / n;
    s_[i] *= g;
    s_[s_.size() - 1 - i] *= g;
  }
}

namespace {

using Recipe = std::function<void(Track&)>;
// seconds fixes the buffer size before draw runs, so notes reaching beyond it are truncated.
struct SoundDef {
  double seconds;
  Recipe draw;
};

// Notes as semitones from A4; a melody is a list of (semitone, beats).
void melody(Track& t, Voice v, const std::vector<std::pair<double, double>>& notes, double start, double beat,
            double amp) {
  double at = start;
  for (auto [semi, beats] : notes) {
    // Semitones of -100 or below are rests that only advance time; the tunes use -200. Notes last
    // 1.6 times their slot, so each rings into the next.
    if (semi > -100) t.note(v, pitch(semi), at, beat * beats * 1.6, amp);
    at += beat * beats;
  }
}

void chord(Track& t, Voice v, std::initializer_list<double> semis, double start, double len, double amp) {
  for (double s : semis) t.note(v, pitch(s), start, len, amp);
}

// A short laugh: "ha" bursts of a vowel voice, falling in pitch.
void laugh(Track& t, double base, int count, double gap) {
  for (int i = 0; i < count; ++i) {
    // Each burst starts 0.7 semitones below the previous one and drops a further 8% while it
    // sounds.
    t.note(Voice::Vowel, pitch(base - i * 0.7), 0.02 + i * gap, gap * 0.7, 0.6, 0.92, 0.01);
    t.noise(0.02 + i * gap, 0.04, 0.15, 0.7, 0, i + 3);
  }
}

// Loops: a bar pattern repeated, ending where it starts.
void musicLoop(Track& t, Voice lead, Voice pad, const std::vector<std::vector<double>>& chords,
               const std::vector<std::pair<double, double>>& tune, double beat, double padAmp) {
  // Each chord fills four beats. Four chords at beat 0.5 take 8 s, so the recipe's seconds must
  // change along with the chord count or beat.
  double bar = beat * 4;
  for (size_t i = 0; i < chords.size(); ++i)
    for (double s : chords[i]) t.note(pad, pitch(s), i * bar, bar, padAmp);
  melody(t, lead, tune, 0, beat, 0.5);
}

// Built on first use and kept for the whole run, so iterators into it stay valid.
const std::map<std::string, SoundDef>& recipes() {
  static const std::map<std::string, SoundDef> table{
      // ---- interface ----
      {"award",
       {1.6,
        [](Track& t) {
          melody(t, Voice::Bell, {{3, 1}, {7, 1}, {10, 1}, {15, 3}}, 0, 0.12, 0.6);
        }}},
      {"bell", {0.35, [](Track& t) { t.note(Voice::Bell, pitch(15), 0, 0.35, 0.7); }}},
      {"till",
       {0.45,
        [](Track& t) {
          t.noise(0, 0.06, 0.5, 0.8);
          t.note(Voice::Bell, pitch(19), 0.05, 0.4, 0.6);
          t.note(Voice::Bell, pitch(24), 0.1, 0.35, 0.4);
        }}},
      {"pop",
       {0.2,
        [](Track& t) {
          // Glide 3.0 sweeps from 440 to 1320 Hz.
          t.note(Voice::Sine, pitch(0), 0, 0.15, 0.9, 3.0);
          t.noise(0, 0.03, 0.3, 0.6);
        }}},
      {"boing", {0.7, [](Track& t) { t.note(Voice::Soft, pitch(-12), 0, 0.65, 0.8, 2.2, 0.12); }}},
      {"surprise",
       {1.4,
        [](Track& t) {
          for (int i = 0; i < 10; ++i) t.note(Voice::Bell, pitch(3 + i * 2), i * 0.07, 0.6, 0.35);
          chord(t, Voice::Soft, {3, 7, 10}, 0.7, 0.7, 0.25);
        }}},
      {"success",
       {1.5,
        [](Track& t) {
          melody(t, Voice::Pluck, {{0, 1}, {4, 1}, {7, 1}, {12, 3}}, 0, 0.13, 0.6);
          chord(t, Voice::Soft, {0, 4, 7, 12}, 0.4, 1.0, 0.2);
        }}},
      {"expired",
       {1.2,
        [](Track& t) {
          melody(t, Voice::Soft, {{7, 1}, {6, 1}, {5, 1}, {4, 3}}, 0, 0.18, 0.5);
        }}},
      {"tick",
       {0.06,
        [](Track& t) {
          t.note(Voice::Sine, pitch(27), 0, 0.05, 0.8);
          t.noise(0, 0.02, 0.4, 0.9);
        }}},
      {"the-end",
       {3.6,
        [](Track& t) {
          melody(t, Voice::Pluck, {{0, 1}, {4, 1}, {7, 1}, {9, 1}, {7, 2}, {4, 1}, {5, 1}, {2, 1}, {0, 4}}, 0, 0.22,
                 0.5);
          chord(t, Voice::Soft, {-12, -5, 0}, 2.2, 1.4, 0.2);
        }}},
      {"colorin-colorado",
       {3.6,
        [](Track& t) {
          melody(t, Voice::Bell, {{7, 1}, {5, 1}, {4, 1}, {5, 1}, {7, 2}, {12, 1}, {11, 1}, {7, 1}, {12, 4}}, 0, 0.22,
                 0.45);
          chord(t, Voice::Soft, {-5, 0, 4}, 2.2, 1.4, 0.2);
        }}},
      // ---- child lock ----
      {"waaa-1", {0.7, [](Track& t) { t.note(Voice::Vowel, pitch(0), 0, 0.65, 0.7, 0.8, 0.03); }}},
      {"waaa-2", {0.7, [](Track& t) { t.note(Voice::Vowel, pitch(4), 0, 0.65, 0.7, 0.78, 0.03); }}},
      {"waaa-3", {0.7, [](Track& t) { t.note(Voice::Vowel, pitch(7), 0, 0.65, 0.7, 0.76, 0.03); }}},
      {"waaa-4", {0.7, [](Track& t) { t.note(Voice::Vowel, pitch(12), 0, 0.65, 0.7, 0.74, 0.03); }}},
      // ---- voices ----
      {"laugh", {1.3, [](Track& t) { laugh(t, -5, 6, 0.19); }}},
      {"kid-laugh", {1.1, [](Track& t) { laugh(t, 7, 6, 0.16); }}},
      {"ay", {0.5, [](Track& t) { t.note(Voice::Vowel, pitch(5), 0, 0.45, 0.7, 0.7, 0.02); }}},
      {"oh-no",
       {0.9,
        [](Track& t) {
          t.note(Voice::Vowel, pitch(7), 0, 0.35, 0.6, 0.95);
          t.note(Voice::Vowel, pitch(2), 0.4, 0.45, 0.6, 0.85);
        }}},
      // ---- mini-game effects ----
      {"angry-monster",
       {1.3,
        [](Track& t) {
          t.note(Voice::Buzz, pitch(-33), 0, 1.2, 0.6, 0.8, 0.06);
          t.noise(0, 1.2, 0.4, 0.15);
        }}},
      {"ghost-moan", {1.8, [](Track& t) { t.note(Voice::Soft, pitch(-5), 0, 1.7, 0.7, 0.7, 0.04); }}},
      {"ghosts",
       {1.6,
        [](Track& t) {
          t.note(Voice::Soft, pitch(2), 0, 1.5, 0.5, 0.6, 0.05);
          t.noise(0, 1.5, 0.4, 0.2, 0.4, 5);
        }}},
      {"bat-sound",
       {0.6,
        [](Track& t) {
          for (int i = 0; i < 3; ++i) t.note(Voice::Sine, pitch(36), i * 0.15, 0.08, 0.5, 0.6);
        }}},
      {"flying-bat",
       {1.0,
        [](Track& t) {
          for (int i = 0; i < 6; ++i) t.noise(i * 0.16, 0.1, 0.5, 0.3, 0, 10 + i);
        }}},
      {"buzzing-bee", {1.2, [](Track& t) { t.note(Voice::Buzz, pitch(-14), 0, 1.15, 0.5, 1.05, 0.02); }}},
      {"catched-bee-buzz", {0.8, [](Track& t) { t.note(Voice::Buzz, pitch(-10), 0, 0.75, 0.6, 1.6, 0.08); }}},
      {"butterfly",
       {1.2,
        [](Track& t) {
          for (int i = 0; i < 6; ++i) t.note(Voice::Bell, pitch(24 + (i % 3) * 4), i * 0.17, 0.4, 0.3);
        }}},
      {"butterfly-catch",
       {0.6,
        [](Track& t) {
          melody(t, Voice::Bell, {{19, 1}, {24, 2}}, 0, 0.1, 0.5);
        }}},
      {"butterfly-end",
       {1.4,
        [](Track& t) {
          melody(t, Voice::Bell, {{12, 1}, {16, 1}, {19, 1}, {24, 3}}, 0, 0.15, 0.5);
        }}},
      {"door-opening", {1.2, [](Track& t) { t.note(Voice::Buzz, pitch(-24), 0, 1.1, 0.4, 1.5, 0.2); }}},
      {"door-closing",
       {0.6,
        [](Track& t) {
          t.noise(0, 0.4, 0.8, 0.08);
          t.note(Voice::Sine, pitch(-36), 0, 0.4, 0.7);
        }}},
      {"broken-glass",
       {1.2,
        [](Track& t) {
          t.noise(0, 0.3, 0.8, 0.9);
          // The modulo scatters the pitches without randomness: offsets 0, 5, 10, 4, 9, 3, 8, 2.
          for (int i = 0; i < 8; ++i) t.note(Voice::Bell, pitch(30 + (i * 5) % 11), 0.05 + i * 0.08, 0.3, 0.25);
        }}},
      {"water-drop", {0.4, [](Track& t) { t.note(Voice::Sine, pitch(10), 0, 0.3, 0.8, 2.5); }}},
      {"swirl-flush", {2.0, [](Track& t) { t.noise(0, 2.0, 0.8, 0.1, 0.6, 7); }}},
      // ---- music loops ----
      {"music-happy",
       {8.0,
        [](Track& t) {
          musicLoop(t, Voice::Pluck, Voice::Soft, {{-9, -5, -2}, {-14, -10, -7}, {-12, -9, -5}, {-7, -3, 0}},
                    {{3, 1},
                     {7, 1},
                     {10, 1},
                     {7, 1},
                     {5, 1},
                     {3, 1},
                     {5, 2},
                     {3, 1},
                     {7, 1},
                     {10, 1},
                     {12, 1},
                     {10, 2},
                     {7, 2},
                     {3, 1},
                     {5, 1},
                     {7, 1},
                     {5, 1},
                     {3, 4}},
                    0.5, 0.12);
        }}},
      {"music-box",
       {8.0,
        [](Track& t) {
          musicLoop(t, Voice::Bell, Voice::Soft, {{-12, -8, -5}, {-7, -3, 0}, {-10, -7, -3}, {-12, -8, -5}},
                    {{15, 1},
                     {19, 1},
                     {22, 1},
                     {19, 1},
                     {24, 2},
                     {22, 2},
                     {20, 1},
                     {19, 1},
                     {17, 1},
                     {15, 1},
                     {17, 4},
                     {15, 1},
                     {19, 1},
                     {22, 1},
                     {27, 1},
                     {24, 4}},
                    0.5, 0.08);
        }}},
      {"music-festive",
       {8.0,
        [](Track& t) {
          musicLoop(t, Voice::Bell, Voice::Soft, {{-9, -5, -2}, {-4, 0, 3}, {-7, -3, 0}, {-9, -5, -2}},
                    {{12, 1},
                     {12, 1},
                     {12, 2},
                     {12, 1},
                     {12, 1},
                     {12, 2},
                     {12, 1},
                     {15, 1},
                     {8, 1.5},
                     {10, 0.5},
                     {12, 4},
                     {13, 1},
                     {13, 1},
                     {13, 2}},
                    0.5, 0.1);
        }}},
      {"music-waters",
       {10.0,
        [](Track& t) {
          musicLoop(t, Voice::Soft, Voice::Soft, {{-12, -5, 2}, {-10, -3, 4}, {-12, -5, 2}, {-14, -7, 0}, {-12, -5, 2}},
                    {{14, 2}, {-200, 2}, {12, 2}, {-200, 2}, {9, 4}, {7, 2}, {-200, 2}, {9, 4}}, 0.5, 0.12);
          // 7 and 12 share no factor, so the twelve drops hit twelve different semitones. The last
          // starts at 9.2 s, and each rises an octave.
          for (int i = 0; i < 12; ++i) t.note(Voice::Sine, pitch(20 + (i * 7) % 12), 0.4 + i * 0.8, 0.15, 0.12, 2);
          t.noise(0, 10.0, 0.06, 0.25, 0, 11);
        }}},
  };
  return table;
}

}  // namespace

// An unknown name yields an empty vector, which callers must check for. rate must be positive.
std::vector<float> makeSound(const std::string& recipe, int rate) {
  auto it = recipes().find(recipe);
  if (it == recipes().end()) return {};
  Track t(it->second.seconds, rate);
  it->second.draw(t);
  // Has to follow draw, because summed layers can exceed 1. The fade afterwards can only lower
  // levels, so 0.8 remains the ceiling.
  t.normalize(0.8f);
  t.fadeEdges();
  return t.samples();
}

}  // namespace assetgen
