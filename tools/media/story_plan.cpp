/*
 * Checks one story's record against its page texts and turns the pair into a plan of pictures and
 * cues, without drawing or speaking anything. planStory handles the pictures first and the
 * narrations second, and the page count taken from the record drives both loops. Problems are
 * appended to the caller's list and the work goes on where it can, so one run can report several;
 * a new entry discards the plan at the end. firstPageScene is a shorter path that needs no record
 * and reads just the scene of page 1.
 */
#include "tools/media/story_plan.hpp"

#include <cmath>
#include <cstdio>
#include <regex>

#include "services/archive_rules.hpp"
#include "services/downloads.hpp"
#include "services/story_record.hpp"
#include "services/table_ops.hpp"
#include "tools/media/cue_fit.hpp"

namespace media {

namespace {

std::string inQuotes(const std::string& s) { return "\"" + s + "\""; }

// One entry that is not an integer rejects the whole list, so a partial list never comes back and
// planStory has only the size left to compare with the page count.
std::optional<std::vector<int>> endLinesOf(const engine::Table& record, const std::string& variant) {
  auto lists = record.find("zorpiPageEndLine");
  if (lists == record.end() || !lists->is_object() || !lists->contains(variant)) return std::nullopt;
  const auto& list = (*lists)[variant];
  if (!list.is_array()) return std::nullopt;
  std::vector<int> out;
  for (const auto& e : list) {
    if (!e.is_number_integer()) return std::nullopt;
    out.push_back(e.get<int>());
  }
  return out;
}

// A missing map, a missing variant and a value that is not text all become "", which then fails
// planStory's .mp3 check, so an absent narration name is reported like a bad one.
std::string textAt(const engine::Table& record, const char* map, const std::string& variant) {
  auto it = record.find(map);
  if (it == record.end() || !it->is_object() || !it->contains(variant) || !(*it)[variant].is_string()) return "";
  return (*it)[variant].get<std::string>();
}

}  // namespace

std::vector<std::string> StoryPlan::archiveNames() const {
  std::vector<std::string> names;
  // Two pictures and one narration give 01.jpg, low-01.jpg, 02.jpg, low-02.jpg and then the
  // subtitle file.
  for (const auto& p : pictures) {
    names.push_back(p.name);
    names.push_back(p.lowName);
  }
  for (const auto& n : narrations) names.push_back(n.subtitleFile);
  return names;
}

std::optional<StoryPlan> planStory(const engine::Table& record, const StoryTexts& texts, const CueWidth& width,
                                   std::vector<std::string>& problems) {
  // The list may already hold problems of other stories, so success is judged by growth from this
  // size, not by emptiness.
  const size_t before = problems.size();
  const std::string id =
      record.is_object() && record.contains("id") && record["id"].is_string() ? record["id"].get<std::string>() : "";
  // Returns at once, unlike most checks below, because the later messages are all built on the id.
  if (!zorpi::isStoryId(id)) {
    problems.push_back("story " + inQuotes(id) + ": the id is not four digits");
    return std::nullopt;
  }
  const std::string story = "story " + id;
  if (texts.id != id) problems.push_back(story + ": the texts are those of " + inQuotes(texts.id));
  StoryPlan plan;
  plan.id = id;

  // Pictures, one per page, each with its scene.
  const auto& images = record.contains("zorpiImages") ? record["zorpiImages"] : engine::Table();
  const int pages = zorpi::pageCount(record);
  if (pages == 0) problems.push_back(story + ": the record lists no pictures");
  // A mismatch does not stop the loops, which is why the index into texts.pages is checked again
  // before a scene is read.
  if (int(texts.pages.size()) != pages)
    problems.push_back(story + ": the texts have " + std::to_string(texts.pages.size()) + " pages, the record " +
                       std::to_string(pages));
  static const std::regex pictureName("[0-9]{2}\\.(jpg|png)");
  for (int n = 1; n <= pages; ++n) {
    const std::string where = story + ", page " + std::to_string(n);
    PicturePlan pic;
    pic.page = n;
    pic.name = images[size_t(n - 1)].is_string() ? images[size_t(n - 1)].get<std::string>() : "";
    if (!std::regex_match(pic.name, pictureName)) {
      problems.push_back(where + ": the picture " + inQuotes(pic.name) + " is not a two-digit .jpg or .png name");
      continue;
    }
    pic.lowName = "low-" + pic.name;
    pic.png = pic.name.ends_with(".png");
    // True just for a .jpg on page 1: 01.png and 02.jpg both leave it false.
    pic.coverAsLow = n == 1 && !pic.png;
    if (size_t(n) <= texts.pages.size()) {
      std::string error;
      auto scene = assetgen::parsePageScene(texts.pages[size_t(n - 1)].scene, error);
      if (!scene)
        problems.push_back(where + ": " + error);
      else
        pic.scene = *scene;
    }
    // One .png page is enough to set this for the whole story.
    plan.transparentSky = plan.transparentSky || pic.png;
    plan.pictures.push_back(std::move(pic));
  }

  // Narrations: the title, then each page's lines fitted to its own cues.
  for (const std::string& variant : zorpi::narratedVariants(record)) {
    const std::string where = story + ", variant " + variant;
    NarrationPlan nar;
    nar.variant = variant;
    nar.narrationFile = textAt(record, "zorpiLang", variant);
    if (!zorpi::isPlainMediaName(nar.narrationFile) || !nar.narrationFile.ends_with(".mp3")) {
      problems.push_back(where + ": the narration name " + inQuotes(nar.narrationFile) + " is not a plain .mp3 name");
      continue;
    }
    nar.subtitleFile = zorpi::subtitleFileFor(nar.narrationFile);
    nar.remoteName = zorpi::remoteMediaName(nar.narrationFile, "audio");
    auto ends = endLinesOf(record, variant);
    if (!ends || int(ends->size()) != pages) {
      problems.push_back(where + ": the page list does not have one whole number per page");
      continue;
    }
    const auto own = ownCueCounts(*ends);
    // A cue that fails either check is left out, so nar.cues can end up shorter than the page list
    // asks; the problem added here voids the plan anyway.
    auto addCue = [&](const std::string& text, int page) {
      const std::string at = where + ", page " + std::to_string(page) + ": ";
      if (auto why = cueTextProblem(text); !why.empty()) {
        problems.push_back(at + why + " (" + inQuotes(text) + ")");
        return;
      }
      const double w = width(text);
      if (w > kBandWidth) {
        char figure[32];
        // Rounded up so that the figure agrees with the verdict: a width of 1100.2 is reported as
        // 1101, not as 1100.
        std::snprintf(figure, sizeof figure, "%.0f", std::ceil(w));
        problems.push_back(at + "the cue " + inQuotes(text) + " is " + figure + " units wide, more than " +
                           std::to_string(int(kBandWidth)));
        return;
      }
      nar.cues.push_back({text, page});
    };
    for (int n = 1; n <= pages; ++n) {
      int count = own[size_t(n - 1)];
      if (n == 1) {
        if (count < 1) {
          problems.push_back(where + ", page 1: the page list leaves no cue for the title");
          break;
        }
        addCue(textAt(record, "zorpiTitle", variant), 1);
        // The title uses one cue of page 1, so a count of 3 there leaves 2 for the page's lines.
        --count;
      }
      // With no cue left to fill, missing lines for this page are not a problem.
      if (count == 0) continue;
      auto lines = texts.linesFor(variant, n);
      if (!lines) {
        problems.push_back(where + ", page " + std::to_string(n) + ": no \"" + languageOf(variant) + "\" lines");
        continue;
      }
      auto cues = fitLines(*lines, count);
      if (!cues) {
        problems.push_back(where + ", page " + std::to_string(n) + ": " + std::to_string(lines->size()) +
                           " lines cannot make " + std::to_string(count) + " cues");
        continue;
      }
      for (const auto& cue : *cues) addCue(cue, n);
    }
    plan.narrations.push_back(std::move(nar));
  }
  if (problems.size() > before) return std::nullopt;
  return plan;
}

std::optional<assetgen::PageScene> firstPageScene(const std::string& textsDir, const std::string& id,
                                                  std::string& error) {
  const auto file = storyTextsFile(textsDir, id);
  std::error_code ec;
  // The overload with an error code does not throw; a lookup that fails counts as no file and
  // gives the default scene.
  if (textsDir.empty() || !std::filesystem::exists(file, ec)) return assetgen::defaultPageScene(id, 1);
  auto texts = readStoryTexts(file, error);
  if (!texts) return std::nullopt;
  if (texts->pages.empty()) {
    error = file.string() + " has no pages";
    return std::nullopt;
  }
  auto scene = assetgen::parsePageScene(texts->pages.front().scene, error);
  if (!scene) error = file.string() + ", page 1: " + error;
  return scene;
}

}  // namespace media
