#pragma once
// How a narration's cues, each spoken on its own, are laid on one timeline.
#include <cstdint>
#include <vector>

#include "services/subtitles.hpp"

namespace media {

struct TimelineRules {
  int rate = 22050;         // samples per second
  double leadInMs = 1000;   // before the title
  double cueGapMs = 450;    // between cues of one page
  double pageGapMs = 1400;  // where a page ends: more than the 600 ms a page plays past its last cue
  double tailMs = 1500;     // after the last cue
};

struct Timeline {
  std::vector<int64_t> starts;           // first sample of each cue's sound
  std::vector<zorpi::SubtitleCue> cues;  // st and nd: the first and last sounding sample, in ms (no texts)
  int64_t length = 0;                    // samples in all
};

// Lays out cues of `lengths` sounding samples each; `pages` gives each cue's
// page, and a change of page takes the longer gap.
Timeline layOutCues(const std::vector<int64_t>& lengths, const std::vector<int>& pages, const TimelineRules& rules);

}  // namespace media
