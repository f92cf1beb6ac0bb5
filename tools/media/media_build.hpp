#pragma once
// Makes the media the media server hands out for each story: the picture
// archive "ID.tar" (pictures, their low copies and one subtitle file per
// narration) and every narration under its remote name, flat in one folder.
#include <filesystem>
#include <string>
#include <vector>

#include "tools/media/story_plan.hpp"

namespace media {

struct MediaOptions {
  std::filesystem::path records;     // the story records (and catalogue.json)
  std::filesystem::path texts;       // the page texts, ID.json
  std::filesystem::path out;         // the media server's folder
  std::filesystem::path cache;       // made files by the hash of their inputs
  std::filesystem::path resources;   // the app's resources (the page font)
  std::vector<std::string> stories;  // empty: every story the catalogue lists
  int jobs = 1;                      // processes side by side
  bool progress = false;             // a progress line on standard error
};

struct MediaReport {
  std::vector<std::string> problems;  // bad input or a failed job, naming story, variant and page
  std::vector<std::string> made;      // stories whose media are now in the folder
  std::vector<std::string> notices;   // worth saying, not wrong
  size_t jobsRun = 0, filesCached = 0;
  bool ok() const { return problems.empty(); }
};

// Plans every story, makes what the cache lacks, then copies each story's
// archive and narrations into the folder. A story with any problem gets
// nothing written; the others are made all the same.
MediaReport buildMedia(const MediaOptions& options);

// Speaks one narration's cues, each alone, lays them on one timeline and
// writes the tagged MP3 and its subtitle file; "" or what went wrong.
std::string makeNarration(const std::string& storyId, const NarrationPlan& narration, const std::filesystem::path& mp3,
                          const std::filesystem::path& srt);

// Cue widths with the page font, "Bubblegum Sans", at the page text size and
// the highlight's scale. When the font is not installed a stand-in estimate
// from the length is used and `standIn` says so.
CueWidth pageBandMeasure(const std::filesystem::path& resources, bool& standIn);

// Every story the catalogue in a records folder lists, in id order.
std::vector<std::string> cataloguedStories(const std::filesystem::path& records, std::string& error);

// The four stories the build makes (the rest come with the full run).
const std::vector<std::string>& sampleStories();

}  // namespace media
