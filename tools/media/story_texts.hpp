#pragma once
// A story's page texts, "mediapacks/texts/ID.json": per page the scene of its
// picture and its lines in Spanish ("es", read by the Spanish narrations) and
// English ("en", read by the English ones), and a variant's own lines for a
// page where the shared ones cannot fit its cues.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/json.hpp"

namespace media {

struct PageText {
  std::string scene;
  std::optional<std::vector<std::string>> es, en;  // absent when the file gives none
};

struct StoryTexts {
  std::string id;
  std::vector<PageText> pages;
  // variant -> page number (from 1) -> lines
  std::map<std::string, std::map<int, std::vector<std::string>>> variants;

  // The lines a variant speaks on page `page` (from 1): its own when the file
  // gives them, else its language's; nothing when neither is there.
  std::optional<std::vector<std::string>> linesFor(const std::string& variant, int page) const;
};

// "es" for the Spanish variants, "en" for the English ones.
std::string languageOf(const std::string& variant);

// Reads the texts' form (not whether they fit): nothing, with the reason in
// `error`, when a member has the wrong type.
std::optional<StoryTexts> parseStoryTexts(const engine::Table& json, std::string& error);
std::optional<StoryTexts> readStoryTexts(const std::filesystem::path& file, std::string& error);

// The texts file of a story in a texts folder.
std::filesystem::path storyTextsFile(const std::filesystem::path& textsDir, const std::string& id);

}  // namespace media
