/*
 * Loads a story's record and answers questions about it, such as which variants it narrates and
 * which subtitle cues belong to a page. Apart from loading, the functions only read the table they
 * are given and keep no state between calls. Simple lookups treat a missing or wrongly typed entry
 * as empty, while pageListWarnings and recordProblems put what they find into words.
 */
#include "services/story_record.hpp"

#include <algorithm>

#include "engine/io/log.hpp"
#include "services/saved_tables.hpp"
#include "services/table_ops.hpp"

namespace zorpi {

using engine::Table;

// An empty result marks a refused name; loadStoryRecord tests for it before it loads anything.
std::string storyRecordFileName(const std::string& baseName) { return isPlainWord(baseName) ? baseName + ".conf" : ""; }

std::optional<Table> loadStoryRecord(AppContext& ctx, const std::string& baseName) {
  std::string name = storyRecordFileName(baseName);
  if (name.empty()) {
    engine::logLine("story record: \"" + baseName + "\" is not a plain record name");
    return std::nullopt;
  }
  return loadTable(ctx, name);
}

std::vector<std::string> narratedVariants(const Table& record) {
  std::vector<std::string> out;
  auto it = record.find("zorpiLang");
  if (it != record.end() && it->is_object())
    for (auto& [variant, file] : it->items()) out.push_back(variant);
  return out;
}

// Only the key counts here; the file named under it is not looked at.
bool narrates(const Table& record, const std::string& variant) {
  auto it = record.find("zorpiLang");
  return it != record.end() && it->is_object() && it->contains(variant);
}

int pageCount(const Table& record) {
  auto it = record.find("zorpiImages");
  return (it != record.end() && it->is_array()) ? int(it->size()) : 0;
}

// The presence of the key decides, whatever its value.
bool needsBackground(const Table& record) { return record.contains("needsBackground"); }

// "tale.mp3" becomes "tale.srt". A name without that exact lower-case ending comes back unchanged.
std::string subtitleFileFor(const std::string& narration) {
  const std::string mp3 = ".mp3";
  if (narration.size() >= mp3.size() && narration.compare(narration.size() - mp3.size(), mp3.size(), mp3) == 0)
    return narration.substr(0, narration.size() - mp3.size()) + ".srt";
  return narration;
}

// Each entry is the number of the last cue on its page, with pages and cues counted from 1. For
// [3, 7, 7] page 1 has cues 1 to 3 and page 2 has 4 to 7; page 3 repeats the entry before it and
// gets cue 7 alone.
std::optional<CueRange> pageCues(const Table& endLines, int page) {
  if (!endLines.is_array() || page < 1) return std::nullopt;
  auto entry = [&](int n) -> std::optional<int> {
    if (n < 1 || size_t(n) > endLines.size() || !endLines[size_t(n - 1)].is_number()) return std::nullopt;
    return endLines[size_t(n - 1)].get<int>();
  };
  auto last = entry(page);
  // A page just past the end of the list borrows the entry before it: with [3, 7] page 3 gets cue
  // 7 alone, while page 4 finds neither entry and gets nothing.
  if (!last) last = entry(page - 1);
  if (!last) return std::nullopt;
  if (page == 1) return CueRange{1, *last};
  auto before = entry(page - 1);
  if (!before) return std::nullopt;
  // A list that goes down here would give a range that runs backwards: the
  // page has no cues of its own (the next page starts after this entry).
  if (*last < *before) return std::nullopt;
  if (*last != *before) return CueRange{*before + 1, *last};
  return CueRange{*last, *last};
}

std::vector<std::string> pageListWarnings(const Table& record, const std::string& baseName) {
  std::vector<std::string> out;
  auto lists = record.find("zorpiPageEndLine");
  if (lists == record.end() || !lists->is_object()) return out;
  const size_t pictures = size_t(pageCount(record));
  for (auto& [variant, list] : lists->items()) {
    // End lines of a variant without narration are not checked.
    if (!narrates(record, variant)) continue;
    // An entry that is not a list counts as having no end lines, so it is reported whenever the
    // record has pictures.
    const size_t n = list.is_array() ? list.size() : 0;
    if (n != pictures)
      out.push_back("Warning: number of images and end lines do not match for story " + baseName + " and language " +
                    variant);
    // Starts at the second entry, as each is compared with the one before. Index i is page i + 1,
    // so [5, 3] is reported at page 2.
    for (size_t i = 1; i < n; ++i)
      if (list[i].is_number() && list[i - 1].is_number() && list[i].get<double>() < list[i - 1].get<double>())
        out.push_back("Warning: end lines go down at page " + std::to_string(i + 1) + " for story " + baseName +
                      " and language " + variant);
  }
  return out;
}

// Gathers the problems instead of stopping at the first one; an empty result means that each check
// passed. Only a record that is not an object ends the work at once, since the other checks look
// up keys.
std::vector<std::string> recordProblems(const Table& r) {
  std::vector<std::string> p;
  if (!r.is_object()) return {"not a JSON object"};
  auto isVariant = [](const std::string& v) {
    return std::find(std::begin(kLanguageVariants), std::end(kLanguageVariants), v) != std::end(kLanguageVariants);
  };
  // The record is const, so [] may be used only on a key that is there; contains therefore comes
  // first in each of these tests.
  if (!r.contains("id") || !r["id"].is_string() || !isStoryId(r["id"].get<std::string>()))
    p.push_back("id is not a four-digit text");
  for (const char* map : {"zorpiLang", "zorpiPageEndLine", "zorpiTitle", "zorpiDescription"}) {
    if (!r.contains(map) || !r[map].is_object()) {
      p.push_back(std::string(map) + " is not a map");
      continue;
    }
    for (auto& [variant, value] : r[map].items()) {
      if (!isVariant(variant)) p.push_back(std::string(map) + " has the unknown variant " + variant);
      bool ok = std::string(map) == "zorpiPageEndLine" ? value.is_array() : value.is_string();
      if (!ok) p.push_back(std::string(map) + "." + variant + " has the wrong type");
    }
  }
  // Titles and descriptions must cover every language variant, while narration and end lines may
  // cover just some. A map that is missing or of the wrong type was reported above and is passed
  // over here.
  for (const char* map : {"zorpiTitle", "zorpiDescription"})
    if (r.contains(map) && r[map].is_object())
      for (const char* v : kLanguageVariants)
        if (!r[map].contains(v)) p.push_back(std::string(map) + " lacks " + v);
  if (!r.contains("zorpiImages") || !r["zorpiImages"].is_array() || r["zorpiImages"].empty())
    p.push_back("zorpiImages is not a list of pictures");
  if (!r.contains("teaching") || !r["teaching"].is_object()) {
    p.push_back("teaching is missing");
  } else {
    // Three parts in two languages make six texts, each reported by itself: an empty teaching
    // object gives six problems.
    for (const char* k : {"think", "talk", "act"})
      for (const char* lang : {"es", "en"})
        if (!r["teaching"].contains(k) || !r["teaching"][k].is_object() || !r["teaching"][k].contains(lang) ||
            !r["teaching"][k][lang].is_string())
          p.push_back(std::string("teaching.") + k + "." + lang + " is missing");
  }
  return p;
}

}  // namespace zorpi
