#pragma once
// What the media of one story are, worked out from its record and its texts
// before anything is drawn or spoken: the pictures with their scenes, and per
// narrated variant the cues in order with the page each belongs to.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/json.hpp"
#include "tools/assetgen/page_scene.hpp"
#include "tools/media/story_texts.hpp"

namespace media {

// A cue's width on the page band: the page text size (49 in the default
// window) times the highlight's growth (1.3), in the reader's units.
using CueWidth = std::function<double(const std::string& text)>;
inline constexpr double kBandWidth = 1100;

struct PlannedCue {
  std::string text;
  int page = 1;  // from 1
};

struct NarrationPlan {
  std::string variant;
  std::string narrationFile;  // the record's name, the file's name on the device
  std::string subtitleFile;   // the same with ".srt"
  std::string remoteName;     // the media server's name of the narration
  std::vector<PlannedCue> cues;
};

struct PicturePlan {
  int page = 1;
  std::string name;     // "01.jpg"
  std::string lowName;  // "low-01.jpg"
  assetgen::PageScene scene;
  bool png = false;
  bool coverAsLow = false;  // the low copy is the catalogue's card thumbnail
};

struct StoryPlan {
  std::string id;
  bool transparentSky = false;  // PNG pages over the scrolling background
  std::vector<PicturePlan> pictures;
  std::vector<NarrationPlan> narrations;

  // The picture archive's names, in archive order: each picture, its low
  // copy, then one subtitle file per narration.
  std::vector<std::string> archiveNames() const;
  std::string archiveName() const { return id + ".tar"; }
};

// The media of a story. Each problem names the story, the variant and the
// page; a story with any problem has no plan.
std::optional<StoryPlan> planStory(const engine::Table& record, const StoryTexts& texts, const CueWidth& width,
                                   std::vector<std::string>& problems);

// The scene of a story's first page: from its texts file in `textsDir` when
// there is one (nothing, with the reason, when that file or its scene is
// bad), else the default scene.
std::optional<assetgen::PageScene> firstPageScene(const std::string& textsDir, const std::string& id,
                                                  std::string& error);

}  // namespace media
