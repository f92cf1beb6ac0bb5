/*
 * Builds the picture archives and narrations of a set of stories by way of a cache. buildMedia
 * plans every story, turns each recipe into a cache key, and makes jobs only for files the cache
 * lacks. The jobs write into the cache, not into memory, since they may run in child processes.
 * Once they have all ended, the archive of each story without a failure is put together from
 * cached files, and then its files are copied to the output folder. Problems are collected in the
 * report, so one story's failure does not stop the others.
 */
#include "tools/media/media_build.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <set>

#include "engine/data/json.hpp"
#include "engine/io/file_ops.hpp"
#include "engine/text/text_engine.hpp"
#include "services/table_ops.hpp"
#include "tools/assetgen/art.hpp"
#include "tools/assetgen/encode.hpp"
#include "tools/media/cue_fit.hpp"
#include "tools/media/job_runner.hpp"
#include "tools/media/media_cache.hpp"
#include "tools/media/media_writers.hpp"
#include "tools/media/speech.hpp"
#include "tools/media/timeline.hpp"

namespace media {

namespace {

constexpr int kPageWidth = 1600, kPageHeight = 1100, kLowWidth = 800, kLowHeight = 550, kJpegQuality = 85;
// As sample values the two levels are 10^(-45/20), about 0.0056 or 184 of 32768, and 10^(-39/20),
// about 0.0112 or 368.
constexpr double kPageTextSize = 49, kHighlightScale = 1.3, kSoundingDbfs = -45, kClearTailDbfs = -39;
constexpr int kSpeechRate = 22050;
constexpr double kPauseMs = 10;

// What one story needs from the cache, and under which keys.
struct StoryWork {
  StoryPlan plan;
  std::vector<std::string> pictureKeys, lowKeys, narrationKeys;
  std::string archiveKey;
  bool failed = false;
};

// Keeps the dot, so "a.jpg" gives ".jpg". The name must hold a dot: without one, rfind returns
// npos and substr throws.
std::string extensionOf(const std::string& name) { return name.substr(name.rfind('.')); }

// Whatever changes the drawn page has to be part of this key, or a file made under the old
// settings would be taken from the cache.
std::string pictureRecipe(const StoryPlan& plan, const PicturePlan& pic) {
  return cacheKey({kMediaRecipeVersion, "page", plan.id, std::to_string(pic.page), assetgen::sceneLine(pic.scene),
                   std::to_string(kPageWidth) + "x" + std::to_string(kPageHeight),
                   pic.png ? "png" : "jpg q" + std::to_string(kJpegQuality),
                   plan.transparentSky ? "clear sky" : "sky"});
}

// A cover is drawn from the scene by itself, so its key names its own size and quality. The other
// low pictures are scaled from the full page, so their key builds on the page's key and changes
// whenever that does.
std::string lowRecipe(const StoryPlan& plan, const PicturePlan& pic, const std::string& pictureKey) {
  if (pic.coverAsLow)
    return cacheKey({kMediaRecipeVersion, "cover", plan.id, assetgen::sceneLine(pic.scene),
                     std::to_string(kCoverWidth) + "x" + std::to_string(kCoverHeight),
                     "q" + std::to_string(kCoverQuality)});
  return cacheKey({pictureKey, "low", std::to_string(kLowWidth) + "x" + std::to_string(kLowHeight)});
}

// The key covers the speech program, the encoder, the voice, the timing, the trimming levels and
// every cue with its page. The fixed texts, such as the encoder mode, do not follow the code: a
// change to what they describe must be made here too, or old narrations stay in use.
std::string narrationRecipe(const NarrationPlan& n, const std::string& espeak) {
  const TimelineRules rules;
  const Voice voice = voiceFor(n.variant);
  std::vector<std::string> parts{kMediaRecipeVersion,
                                 "narration",
                                 espeak,
                                 assetgen::mp3EncoderVersion(),
                                 "tagged vbr q9",
                                 voice.name,
                                 std::to_string(voice.wordsPerMinute),
                                 std::to_string(rules.rate),
                                 std::to_string(rules.leadInMs) + " " + std::to_string(rules.cueGapMs) + " " +
                                     std::to_string(rules.pageGapMs) + " " + std::to_string(rules.tailMs),
                                 std::to_string(kSoundingDbfs),
                                 "fade out " + std::to_string(kFadeOutMs),
                                 "clear tail " + std::to_string(kClearTailDbfs) + " after " + std::to_string(kPauseMs)};
  for (const auto& c : n.cues) parts.push_back(std::to_string(c.page) + "\t" + c.text);
  return cacheKey(parts);
}

std::string makePicture(const StoryPlan& plan, const PicturePlan& pic, const std::filesystem::path& full,
                        const std::filesystem::path& low) {
  std::error_code ec;
  std::filesystem::create_directories(full.parent_path(), ec);
  std::filesystem::create_directories(low.parent_path(), ec);
  // A clear sky is asked for only in a PNG, as JPEG has no transparency.
  const assetgen::Canvas page =
      assetgen::drawStoryPage(plan.id, pic.page, pic.scene, kPageWidth, kPageHeight, plan.transparentSky && pic.png);
  std::string error =
      pic.png ? assetgen::writePng(full.string(), page) : assetgen::writeJpeg(full.string(), page, kJpegQuality);
  if (!error.empty()) return error;
  if (pic.coverAsLow) return writeStoryCover(low, plan.id, pic.scene);
  const assetgen::Canvas small = assetgen::downscale(page, kLowWidth, kLowHeight);
  return pic.png ? assetgen::writePng(low.string(), small) : assetgen::writeJpeg(low.string(), small, kJpegQuality);
}

// A cue's sound without the silence around it. It starts at its first sample
// at or above -45 dBFS; it ends at its last sample at or above -39 dBFS,
// dropping a quiet tail that hovers just above -45 dBFS (a breath, a release),
// which the encoder's noise would make heard or not by chance; the end is then
// faded out.
std::vector<float> soundingPart(const std::vector<int16_t>& samples) {
  auto body = soundingRange(samples, kSoundingDbfs);
  auto clear = soundingRange(samples, kClearTailDbfs);
  if (!body || !clear) return {};
  std::vector<float> out;
  for (size_t i = body->first; i <= clear->second; ++i) out.push_back(float(samples[i]) / 32768.f);
  fadeOutEnd(out, kSpeechRate);
  // The fade takes the last samples below the threshold: they are silence now.
  const float threshold = float(std::pow(10.0, kSoundingDbfs / 20.0));
  const float clearLevel = float(std::pow(10.0, kClearTailDbfs / 20.0));
  auto trimSilence = [&] {
    while (!out.empty() && std::fabs(out.back()) < threshold) out.pop_back();
  };
  trimSilence();
  // A faded last burst after a pause (the release of a final "p") that is
  // barely above the threshold goes the same way.
  const size_t pause = size_t(kSpeechRate * kPauseMs / 1000);
  size_t quiet = 0;
  float islandPeak = 0;
  // Walks back from the end to the last pause, keeping the peak of what follows it. A loud sample
  // sets quiet back to 0, so the short dips where a wave crosses zero do not add up to a pause.
  for (size_t i = out.size(); i-- > 0;) {
    if (std::fabs(out[i]) >= threshold) {
      quiet = 0;
      islandPeak = std::max(islandPeak, std::fabs(out[i]));
      continue;
    }
    if (++quiet == pause) {
      // Here i is the earliest sample of the quiet run counted so far, so the resize drops both
      // the burst and those 220 samples. The first trim then removes any silence left before them,
      // so that the fade works on the voice and not on silence.
      if (islandPeak < clearLevel) {
        out.resize(i);
        trimSilence();
        fadeOutEnd(out, kSpeechRate);  // the voice before the pause ends faded too
        trimSilence();
      }
      // Only the last pause is looked at, whether or not the burst after it was dropped, so
      // earlier pauses inside the cue stay.
      break;
    }
  }
  return out;
}

// Copies a made file into the media folder under its served name; the name
// appears whole or not at all.
std::string publish(const std::filesystem::path& from, const std::filesystem::path& folder, const std::string& name) {
  std::error_code ec;
  // The copy is staged in the target folder itself, because a rename replaces a file in one step
  // only within one file system.
  const auto part = folder / ("." + name + ".part");
  std::filesystem::copy_file(from, part, std::filesystem::copy_options::overwrite_existing, ec);
  if (!ec) std::filesystem::rename(part, folder / name, ec);
  if (ec) {
    std::filesystem::remove(part, ec);
    return "cannot copy " + from.string() + " to " + (folder / name).string();
  }
  return "";
}

// Reads the made files back by key and writes the archive into the cache: each page with its low
// version first, then the subtitles. A file that cannot be read stops the story, so no archive is
// written with a part left out.
std::string assembleArchive(const StoryWork& w, const MediaCache& cache) {
  std::vector<ArchiveFile> files;
  auto add = [&](const std::string& name, const std::filesystem::path& from) {
    auto bytes = engine::readWholeFile(from);
    if (!bytes) return false;
    files.push_back({name, std::move(*bytes)});
    return true;
  };
  for (size_t i = 0; i < w.plan.pictures.size(); ++i) {
    const auto& pic = w.plan.pictures[i];
    if (!add(pic.name, cache.file(w.pictureKeys[i], extensionOf(pic.name))) ||
        !add(pic.lowName, cache.file(w.lowKeys[i], extensionOf(pic.lowName))))
      return "story " + w.plan.id + ": a made picture has gone from the cache";
  }
  for (size_t i = 0; i < w.plan.narrations.size(); ++i)
    if (!add(w.plan.narrations[i].subtitleFile, cache.file(w.narrationKeys[i], ".srt")))
      return "story " + w.plan.id + ": a made subtitle file has gone from the cache";
  std::error_code ec;
  std::filesystem::create_directories(cache.file(w.archiveKey, ".tar").parent_path(), ec);
  if (auto error = writePictureArchive(cache.file(w.archiveKey, ".tar"), files); !error.empty())
    return "story " + w.plan.id + ": " + error;
  return "";
}

}  // namespace

// Speaks each cue, trims it, lays the sounds out on one timeline and writes the audio and the
// subtitles from that same timeline, which keeps the two in step. The first error ends the work
// and is returned with the story and variant in front.
std::string makeNarration(const std::string& storyId, const NarrationPlan& n, const std::filesystem::path& mp3,
                          const std::filesystem::path& srt) {
  const std::string where = "story " + storyId + ", variant " + n.variant;
  const Voice voice = voiceFor(n.variant);
  std::vector<std::vector<float>> sounds;
  std::vector<int64_t> lengths;
  std::vector<int> pages;
  for (const auto& cue : n.cues) {
    std::string error;
    auto speech = speak(cue.text, voice, error);
    if (!speech) return where + ", page " + std::to_string(cue.page) + ": " + error;
    // Lengths, starts and fades are all counted in samples at kSpeechRate, so speech at another
    // rate would come out at the wrong speed and out of step with its subtitles.
    if (speech->rate != kSpeechRate)
      return where + ": espeak-ng speaks at " + std::to_string(speech->rate) + " Hz, not " +
             std::to_string(kSpeechRate);
    auto sound = soundingPart(speech->samples);
    if (sound.empty())
      return where + ", page " + std::to_string(cue.page) + ": the cue \"" + cue.text + "\" gives no sound";
    lengths.push_back(int64_t(sound.size()));
    pages.push_back(cue.page);
    sounds.push_back(std::move(sound));
  }
  TimelineRules rules;
  rules.rate = kSpeechRate;
  Timeline t = layOutCues(lengths, pages, rules);
  // The buffer starts as silence and each sound is copied in at its start, so the gaps between
  // cues need no step of their own.
  std::vector<float> all(size_t(t.length), 0.f);
  for (size_t i = 0; i < sounds.size(); ++i) std::copy(sounds[i].begin(), sounds[i].end(), all.begin() + t.starts[i]);
  for (size_t i = 0; i < t.cues.size(); ++i) t.cues[i].text = n.cues[i].text;
  std::error_code ec;
  std::filesystem::create_directories(mp3.parent_path(), ec);
  if (auto error = writeNarrationFile(mp3, all, rules.rate); !error.empty()) return where + ": " + error;
  if (auto error = writeSubtitleFile(srt, t.cues); !error.empty()) return where + ": " + error;
  return "";
}

const std::vector<std::string>& sampleStories() {
  static const std::vector<std::string> ids{"0015", "0054", "0189", "0342"};
  return ids;
}

std::vector<std::string> cataloguedStories(const std::filesystem::path& records, std::string& error) {
  auto catalogue = engine::readJsonFile((records / "catalogue.json").string(), error);
  std::vector<std::string> ids;
  if (!catalogue) return ids;
  auto files = catalogue->value("storiesList", engine::Table::object()).value("storiesFiles", engine::Table::object());
  for (const auto& [id, base] : files.items()) ids.push_back(id);
  std::sort(ids.begin(), ids.end());
  // Missing keys fall back to empty objects above, so a catalogue of another shape ends here as an
  // error and not as a build of nothing.
  if (ids.empty()) error = "the catalogue lists no stories";
  return ids;
}

CueWidth pageBandMeasure(const std::filesystem::path& resources, bool& standIn) {
  auto text = std::make_shared<engine::TextEngine>(resources.string());
  const std::string file = text->fonts().fileFor("Bubblegum Sans");
  // The file name is checked as well as readiness, so that widths measured with some other font
  // are not taken for the page font's.
  standIn = !text->ready() || !file.ends_with("BubblegumSans-Regular.woff");
  // The estimate lets 40 code points fill the band, so a cue of 20 counts as half its width.
  if (standIn) return [](const std::string& cue) { return double(codePoints(cue)) * kBandWidth / 40.0; };
  // The lambda shares ownership of the text engine, which would otherwise be gone when this
  // function returns. Widths are taken at the enlarged size: text 500 wide counts as 650.
  return [text](const std::string& cue) {
    return text->layout(cue, "Bubblegum Sans", kPageTextSize).width * kHighlightScale;
  };
}

MediaReport buildMedia(const MediaOptions& o) {
  MediaReport report;
  std::vector<std::string> ids = o.stories;
  // No ids given means the whole catalogue. If that cannot be read, the problem is noted and the
  // list stays empty.
  if (ids.empty()) {
    std::string error;
    ids = cataloguedStories(o.records, error);
    if (!error.empty()) report.problems.push_back(error);
  }
  bool standIn = false;
  const CueWidth width = pageBandMeasure(o.resources, standIn);
  if (standIn)
    report.notices.push_back(
        "the page font Bubblegum Sans is not installed: cue widths are estimated from their length");
  // The version is part of each narration's key, so without it nothing can be planned and the
  // build ends before any file is made.
  const std::string espeak = espeakVersion();
  if (espeak.empty()) {
    report.problems.push_back("espeak-ng cannot be run: install it (scripts/setup.sh)");
    return report;
  }

  // Plan every story first: bad input stops only its own story.
  const MediaCache cache(o.cache);
  std::vector<StoryWork> works;
  std::set<std::string> served;
  for (const auto& id : ids) {
    // Checked before the id is used to build file paths.
    if (!zorpi::isStoryId(id)) {
      report.problems.push_back("story \"" + id + "\": the id is not four digits");
      continue;
    }
    std::string error;
    auto record = engine::readJsonFile((o.records / (id + ".json")).string(), error);
    if (!record) {
      report.problems.push_back("story " + id + ": " + error);
      continue;
    }
    auto texts = readStoryTexts(storyTextsFile(o.texts, id), error);
    if (!texts) {
      report.problems.push_back("story " + id + ": no page texts: " + error);
      continue;
    }
    auto plan = planStory(*record, *texts, width, report.problems);
    if (!plan) continue;
    // All stories share one output folder, where a repeated name would overwrite another
    // narration. The story that meets a taken name is left out whole, and the loop runs on so that
    // each clash is reported.
    bool clash = false;
    for (const auto& n : plan->narrations)
      if (!served.insert(n.remoteName).second) {
        report.problems.push_back("story " + id + ", variant " + n.variant + ": the served name " + n.remoteName +
                                  " is another narration's too");
        clash = true;
      }
    if (clash) continue;
    StoryWork w;
    w.plan = std::move(*plan);
    works.push_back(std::move(w));
  }

  // What the cache lacks becomes a job.
  std::vector<Job> jobs;
  // jobStory[j] is the index in works of the story that jobs[j] belongs to; every push to one
  // needs a push to the other.
  std::vector<size_t> jobStory;
  // The works list is complete by now and must not grow from here on: the picture jobs hold
  // references to the plans inside it, which a reallocation would leave dangling.
  for (size_t s = 0; s < works.size(); ++s) {
    StoryWork& w = works[s];
    const StoryPlan& plan = w.plan;
    std::vector<std::string> archiveParts{kMediaRecipeVersion, "archive", plan.id};
    for (const auto& n : plan.narrations) {
      const std::string key = narrationRecipe(n, espeak);
      w.narrationKeys.push_back(key);
      archiveParts.push_back(n.subtitleFile + "=" + key);
      // Both files must be there. If only one was written before a stop, the pair is made again.
      if (cache.has(key, ".mp3") && cache.has(key, ".srt")) {
        report.filesCached += 2;
        continue;
      }
      jobs.push_back({"story " + plan.id + ", variant " + n.variant, [&cache, key, id = plan.id, n] {
                        return makeNarration(id, n, cache.file(key, ".mp3"), cache.file(key, ".srt"));
                      }});
      jobStory.push_back(s);
    }
    for (const auto& pic : plan.pictures) {
      const std::string key = pictureRecipe(plan, pic), low = lowRecipe(plan, pic, key);
      w.pictureKeys.push_back(key);
      w.lowKeys.push_back(low);
      archiveParts.push_back(pic.name + "=" + key);
      archiveParts.push_back(pic.lowName + "=" + low);
      const auto fullFile = cache.file(key, extensionOf(pic.name)), lowFile = cache.file(low, extensionOf(pic.lowName));
      if (cache.has(key, extensionOf(pic.name)) && cache.has(low, extensionOf(pic.lowName))) {
        report.filesCached += 2;
        continue;
      }
      jobs.push_back({"story " + plan.id + ", page " + std::to_string(pic.page),
                      [&plan, pic, fullFile, lowFile] { return makePicture(plan, pic, fullFile, lowFile); }});
      jobStory.push_back(s);
    }
    // The archive's key is made from its members' names and keys, so it is known before any of
    // them exists, and a change to one member gives a new archive.
    w.archiveKey = cacheKey(archiveParts);
  }
  auto progress = [&](size_t done, size_t total) {
    if (!o.progress) return;
    std::fprintf(stderr, "\rmedia: %zu of %zu made", done, total);
    std::fflush(stderr);
  };
  const auto errors = runJobs(jobs, o.jobs, progress);
  if (o.progress && !jobs.empty()) std::fputc('\n', stderr);
  report.jobsRun = jobs.size();
  for (size_t j = 0; j < jobs.size(); ++j)
    if (!errors[j].empty()) {
      // One failed job keeps the whole story from being archived. Files its other jobs made stay
      // in the cache for the next run.
      works[jobStory[j]].failed = true;
      report.problems.push_back(errors[j]);
    }

  // Archives, then everything into the media folder.
  std::error_code ec;
  std::filesystem::create_directories(o.out, ec);
  for (StoryWork& w : works) {
    if (w.failed) continue;
    if (cache.has(w.archiveKey, ".tar")) {
      ++report.filesCached;
    } else if (auto error = assembleArchive(w, cache); !error.empty()) {
      report.problems.push_back(error);
      continue;
    }
    // The archive goes first and the narrations follow until one fails. Only a story whose files
    // were all copied is listed as made.
    std::string error = publish(cache.file(w.archiveKey, ".tar"), o.out, w.plan.archiveName());
    for (size_t i = 0; i < w.plan.narrations.size() && error.empty(); ++i)
      error = publish(cache.file(w.narrationKeys[i], ".mp3"), o.out, w.plan.narrations[i].remoteName);
    if (!error.empty()) {
      report.problems.push_back("story " + w.plan.id + ": " + error);
      continue;
    }
    report.made.push_back(w.plan.id);
  }
  return report;
}

}  // namespace media
