/*
 * Compares a served media folder with the story records and collects problems as text, so one bad
 * story does not hide the next. checkMedia picks the stories and unpacks a catalogue archive if it
 * finds one, then checkStory goes through each story's archive names, picture sizes, cue counts
 * and narrations. narrationProblems takes the decoded sound and measures it against the cues. The
 * story checks add to one CheckReport, whose spread gathers the worst timing over the whole run.
 */
#include "tools/media/media_check.hpp"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "engine/archive/tar_extract.hpp"
#include "engine/audio/frame_source.hpp"
#include "engine/data/json.hpp"
#include "engine/display/image_info.hpp"
#include "engine/io/file_ops.hpp"
#include "services/downloads.hpp"
#include "services/story_record.hpp"
#include "tools/media/media_writers.hpp"

namespace media {

namespace {

namespace fs = std::filesystem;

// 10^(−45/20), as a share of full scale 1.0, because the decoded samples are floats.
constexpr double kSilence = 0.0056234;  // −45 dBFS

std::string ms(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f ms", v);
  return buf;
}

// Whether a PNG file has pixels that let what is behind show through.
bool hasClearPixels(const fs::path& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  // A PNG that cannot be read counts as having no clear pixels, so the caller reports it too.
  if (!png_image_begin_read_from_file(&image, file.c_str())) return false;
  image.format = PNG_FORMAT_RGBA;
  std::vector<png_byte> px(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, px.data(), 0, nullptr)) return false;
  // Pixels are four bytes, R, G, B, A, so alpha sits at 3, 7, 11 and so on. One pixel less than
  // half opaque is enough.
  for (size_t i = 3; i < px.size(); i += 4)
    if (px[i] < 128) return true;
  return false;
}

// A scratch folder removed when it goes out of scope.
struct Scratch {
  fs::path path = engine::makeUniqueDirectory(fs::temp_directory_path() / "zorpi-check-");
  ~Scratch() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
};

// The highest number in a list such as [3, 7, 12], here 12. Anything that is not a list, or holds
// no integers, gives 0.
int largestEntry(const engine::Table& list) {
  int n = 0;
  if (list.is_array())
    for (const auto& e : list)
      if (e.is_number_integer()) n = std::max(n, e.get<int>());
  return n;
}

void checkStory(const CheckOptions& o, const std::string& id, const fs::path& catalogueDir, CheckReport& r) {
  const std::string story = "story " + id;
  std::string error;
  auto record = engine::readJsonFile((o.records / (id + ".json")).string(), error);
  if (!record) {
    r.problems.push_back(story + ": " + error);
    return;
  }
  // Counted as soon as the record can be read, even if the archive then fails to unpack.
  r.checked.push_back(id);
  Scratch unpacked;
  auto tar = engine::extractTar(o.folder / (id + ".tar"), unpacked.path);
  if (!tar) {
    r.problems.push_back(story + ": the archive does not unpack: " + tar.error);
    return;
  }

  // Exactly the expected names, all at the top.
  std::set<std::string> expected, found(tar.files.begin(), tar.files.end());
  const auto& images = (*record)["zorpiImages"];
  // Each picture is expected twice: "02.png" also needs "low-02.png".
  for (const auto& image : images) {
    expected.insert(image.get<std::string>());
    expected.insert("low-" + image.get<std::string>());
  }
  for (const auto& variant : zorpi::narratedVariants(*record))
    expected.insert(zorpi::subtitleFileFor((*record)["zorpiLang"][variant].get<std::string>()));
  for (const auto& name : found)
    if (!expected.count(name)) r.problems.push_back(story + ": the archive holds " + name + ", which it should not");
  for (const auto& name : expected)
    if (!found.count(name)) r.problems.push_back(story + ": the archive lacks " + name);

  // Pictures at their sizes; PNG pages let the background through.
  int page = 0;
  for (const auto& image : images) {
    // Counted before anything is skipped, so a message names the picture's place in the record
    // even when earlier files are missing.
    ++page;
    const std::string name = image.get<std::string>();
    const bool png = name.ends_with(".png");
    for (const std::string& file : {name, "low-" + name}) {
      if (!found.count(file)) continue;
      // The first picture's low copy, unless it is a PNG, is the card thumbnail and has the cover
      // size of 390x276 instead of 800x550.
      const bool cover = page == 1 && !png && file.starts_with("low-");
      const int wantW = cover ? kCoverWidth : file.starts_with("low-") ? 800 : 1600;
      const int wantH = cover ? kCoverHeight : file.starts_with("low-") ? 550 : 1100;
      int w = 0, h = 0;
      if (!engine::readImageSize((unpacked.path / file).string(), w, h) || w != wantW || h != wantH)
        r.problems.push_back(story + ", page " + std::to_string(page) + ": " + file + " is " + std::to_string(w) + "x" +
                             std::to_string(h) + ", not " + std::to_string(wantW) + "x" + std::to_string(wantH));
      if (png && !hasClearPixels(unpacked.path / file))
        r.problems.push_back(story + ", page " + std::to_string(page) + ": " + file + " has no transparent sky");
      if (cover && !catalogueDir.empty()) {
        auto card = engine::readWholeFile(catalogueDir / ("img" + id) / "low-01.jpg");
        auto ours = engine::readWholeFile(unpacked.path / file);
        // Compared byte for byte; a file that cannot be read on either side counts as different.
        if (!card || !ours || *card != *ours)
          r.problems.push_back(story + ": low-01.jpg differs from the catalogue's card thumbnail");
      }
    }
  }

  // Each narration against its cues.
  for (const auto& variant : zorpi::narratedVariants(*record)) {
    const std::string where = story + ", variant " + variant;
    const std::string narration = (*record)["zorpiLang"][variant].get<std::string>();
    const std::string srt = zorpi::subtitleFileFor(narration);
    // The missing name was already reported above, and without cues there is nothing to measure.
    if (!found.count(srt)) continue;
    auto cues = zorpi::readSubtitleFile(unpacked.path / srt, error);
    if (!cues) {
      r.problems.push_back(where + ": " + error);
      continue;
    }
    // Page ends are cue numbers, so the largest is the number of cues needed: [3, 7, 12] asks for
    // 12.
    const int n = largestEntry((*record)["zorpiPageEndLine"][variant]);
    if (int(cues->size()) != n)
      r.problems.push_back(where + ": " + std::to_string(cues->size()) + " cues, the page list needs " +
                           std::to_string(n));
    std::vector<float> stereo;
    // The narration is not in the archive; it lies in the served folder under its remote name.
    const fs::path served = o.folder / zorpi::remoteMediaName(narration, "audio");
    if (!engine::audio::decodeWhole(served.string(), stereo, &error)) {
      r.problems.push_back(where + ": " + error);
      continue;
    }
    auto heard = narrationProblems(stereo, *cues, where, &r.spread);
    r.problems.insert(r.problems.end(), heard.begin(), heard.end());
  }
}

}  // namespace

// Distances keep the worst value and cues add up: {4, 9, 1} followed by {6, 2, 1} gives {6, 9, 2}.
void TimingSpread::add(const TimingSpread& o) {
  onsetMs = std::max(onsetMs, o.onsetMs);
  endMs = std::max(endMs, o.endMs);
  cues += o.cues;
}

std::vector<std::string> narrationProblems(const std::vector<float>& stereo,
                                           const std::vector<zorpi::SubtitleCue>& cues, const std::string& where,
                                           TimingSpread* spread) {
  std::vector<std::string> out;
  const int64_t frames = int64_t(stereo.size() / 2);
  // One channel at the threshold is enough for a frame to count as sound.
  auto loud = [&](int64_t f) {
    return std::max(std::fabs(stereo[size_t(f) * 2]), std::fabs(stereo[size_t(f) * 2 + 1])) >= kSilence;
  };
  // Clamped to the sound's length, so a cue time before the start or past the end never reads
  // outside the samples.
  auto frameAt = [&](double t) { return std::clamp<int64_t>(engine::audio::msToFrames(t), 0, frames); };
  for (size_t k = 0; k < cues.size(); ++k) {
    const auto& c = cues[k];
    const std::string at = where + ", cue " + std::to_string(k + 1) + ": ";
    // The cue's sound lies between the middles of the gaps around it.
    const double from = k == 0 ? 0 : (cues[k - 1].nd + c.st) / 2;
    // If one cue ends at 2000 ms and the next starts at 2600 ms, the search areas meet at 2300 ms.
    // The first area begins at 0 and the last runs to the end of the sound.
    const double to = k + 1 == cues.size() ? engine::audio::framesToMs(frames) : (c.nd + cues[k + 1].st) / 2;
    int64_t first = -1, last = -1;
    for (int64_t f = frameAt(from); f < frameAt(to); ++f)
      if (loud(f)) {
        if (first < 0) first = f;
        last = f;
      }
    // With no sound there is no onset or end to measure, so the spread leaves this cue out.
    if (first < 0) {
      out.push_back(at + "nothing is heard");
      continue;
    }
    const double onset = engine::audio::framesToMs(first), end = engine::audio::framesToMs(last);
    // Recorded before the tolerances are tested, so the spread also shows how close the good cues
    // come.
    if (spread) spread->add({std::fabs(onset - c.st), std::fabs(end - c.nd), 1});
    if (std::fabs(onset - c.st) > kOnsetToleranceMs)
      out.push_back(at + "heard from " + ms(onset) + ", the cue starts at " + ms(c.st));
    if (std::fabs(end - c.nd) > kEndToleranceMs)
      out.push_back(at + "heard until " + ms(end) + ", the cue ends at " + ms(c.nd));
    // Silence between this cue's end and the next one's start.
    const double quietFrom = c.nd + kEndToleranceMs;
    // For a cue ending at 2000 ms with the next at 2600 ms, 2020 to 2590 ms must be silent. A gap
    // of 30 ms or less leaves an empty range and is not tested.
    const double quietTo = k + 1 < cues.size() ? cues[k + 1].st - kOnsetToleranceMs : engine::audio::framesToMs(frames);
    for (int64_t f = frameAt(quietFrom); f < frameAt(quietTo); ++f)
      if (loud(f)) {
        out.push_back(at + "sound at " + ms(engine::audio::framesToMs(f)) + " in the gap after it");
        // One message per gap is enough; otherwise every loud frame would add its own.
        break;
      }
  }
  // The loop above only looks at gaps after a cue, so the lead-in is tested here. A first cue at
  // 500 ms needs silence up to 490 ms.
  if (!cues.empty())
    for (int64_t f = 0; f < frameAt(cues.front().st - kOnsetToleranceMs); ++f)
      if (loud(f)) {
        out.push_back(where + ": sound at " + ms(engine::audio::framesToMs(f)) + " before the first cue");
        break;
      }
  return out;
}

CheckReport checkMedia(const CheckOptions& o) {
  CheckReport r;
  std::vector<std::string> ids = o.stories;
  std::error_code ec;
  if (ids.empty())
    for (const auto& entry : fs::directory_iterator(o.folder, ec)) {
      const std::string name = entry.path().filename().string();
      // Takes four digits and ".tar", as in "0012.tar": eight characters whose first non-digit is
      // at index 4. Other archives in the folder, such as the catalogue's, do not match.
      if (name.size() == 8 && name.ends_with(".tar") && name.find_first_not_of("0123456789") == 4)
        ids.push_back(name.substr(0, 4));
    }
  // Folder listings come in no fixed order; sorting keeps the report's order the same from run to
  // run.
  std::sort(ids.begin(), ids.end());
  // The card thumbnails of the catalogue the media server hands out, when it is there.
  Scratch catalogue;
  // Stays empty until a catalogue unpacks, and checkStory then leaves out the thumbnail
  // comparison.
  fs::path catalogueDir;
  for (const auto& entry : fs::directory_iterator(o.folder, ec)) {
    const std::string name = entry.path().filename().string();
    // The emptiness test stands before extractTar, so once one catalogue has unpacked no other is
    // unpacked over it.
    if (name.starts_with("zorpiLibrary-") && name.ends_with(".tar") && catalogueDir.empty() &&
        engine::extractTar(entry.path(), catalogue.path))
      catalogueDir = catalogue.path;
  }
  for (const auto& id : ids) {
    if (!fs::exists(o.folder / (id + ".tar"), ec)) {
      r.problems.push_back("story " + id + ": no archive " + id + ".tar");
      continue;
    }
    checkStory(o, id, catalogueDir, r);
  }
  // Reached only when no stories were asked for and the folder scan found none.
  if (ids.empty()) r.problems.push_back("no story archives in " + o.folder.string());
  return r;
}

}  // namespace media
