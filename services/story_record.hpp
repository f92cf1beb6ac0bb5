#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/data/json.hpp"

namespace zorpi {

struct AppContext;

// One story's record ("storyRecord"): id, zorpiLang (variant -> narration
// file), zorpiPageEndLine (variant -> last cue per page), zorpiTitle,
// zorpiDescription, zorpiImages, teaching, optional needsBackground. Stored
// as the saved table id + ".conf".

inline constexpr const char* kLanguageVariants[] = {"es-es", "es-lat", "en-us", "en-us-b", "en-uk"};

// The record file of a story: its base name in the catalogue (the story id in
// the built-in one) + ".conf"; "" for a name that is not a plain word.
std::string storyRecordFileName(const std::string& baseName);
// Reads a story's record by its base name (nothing when missing, refused or
// the name is not a plain word).
std::optional<engine::Table> loadStoryRecord(AppContext& ctx, const std::string& baseName);

// The variants a record narrates (the keys of zorpiLang), in record order.
std::vector<std::string> narratedVariants(const engine::Table& record);
bool narrates(const engine::Table& record, const std::string& variant);
int pageCount(const engine::Table& record);
// The scrolling background goes behind the pictures when the field is present at all.
bool needsBackground(const engine::Table& record);
// The subtitle file beside a narration file: ".mp3" replaced by ".srt".
std::string subtitleFileFor(const std::string& narrationFile);

// The cues that page `page` (from 1) shows for a variant's end-line list;
// nothing for a page whose entry is below the one before it (the list goes
// down there), so the page is built without cues and turned by hand.
struct CueRange {
  int first = 0, last = 0;
};
std::optional<CueRange> pageCues(const engine::Table& endLines, int page);

// The authoring check: one warning line for each narrated variant whose page
// list has another length than the pictures, and one for each page at which
// such a list goes down.
std::vector<std::string> pageListWarnings(const engine::Table& record, const std::string& baseName);

// Problems of a record's form (missing fields, wrong types, an id that is not
// four digits, unknown variants); empty when it is sound.
std::vector<std::string> recordProblems(const engine::Table& record);

}  // namespace zorpi
