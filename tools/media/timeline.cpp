/*
 * Places cues one after another in whole samples, converting to milliseconds only for the subtitle
 * times, so rounding does not build up from cue to cue.
 */
#include "tools/media/timeline.hpp"

#include <cmath>

namespace media {

Timeline layOutCues(const std::vector<int64_t>& lengths, const std::vector<int>& pages, const TimelineRules& rules) {
  auto samples = [&](double ms) { return int64_t(std::llround(ms * rules.rate / 1000.0)); };
  auto ms = [&](int64_t sample) { return double(sample) * 1000.0 / rules.rate; };
  Timeline t;
  int64_t at = samples(rules.leadInMs);
  for (size_t i = 0; i < lengths.size(); ++i) {
    if (i > 0) at += samples(pages[i] != pages[i - 1] ? rules.pageGapMs : rules.cueGapMs);
    t.starts.push_back(at);
    // An empty cue still takes one sample, so its end never precedes its start.
    const int64_t last = at + std::max<int64_t>(lengths[i], 1) - 1;
    t.cues.push_back({ms(at), ms(last), ""});
    at = last + 1;
  }
  t.length = at + samples(rules.tailMs);
  return t;
}

}  // namespace media
