/*
 * Turns a story's JSON texts into typed pages and per-variant overrides, stopping at the first
 * member of the wrong type. readStoryTexts loads the file and hands the JSON to parseStoryTexts,
 * which uses linesOf for both shared and variant lines. Consumers then ask linesFor, which hides
 * where the lines came from.
 */
#include "tools/media/story_texts.hpp"

#include <charconv>

namespace media {

namespace {

std::optional<std::vector<std::string>> linesOf(const engine::Table& v, const std::string& where, std::string& error) {
  if (!v.is_array()) {
    error = where + " is not a list of lines";
    return std::nullopt;
  }
  std::vector<std::string> out;
  for (const auto& line : v) {
    if (!line.is_string()) {
      error = where + " holds something other than text";
      return std::nullopt;
    }
    out.push_back(line.get<std::string>());
  }
  return out;
}

}  // namespace

// Only a leading "es" counts, so "es-lat" gives "es" and any other name, even an unknown one,
// gives "en".
std::string languageOf(const std::string& variant) { return variant.rfind("es", 0) == 0 ? "es" : "en"; }

// The variant's own lines are looked up before the page range is checked, so they are found even
// for a page beyond `pages`. An own list that is empty still wins over the shared one.
std::optional<std::vector<std::string>> StoryTexts::linesFor(const std::string& variant, int page) const {
  if (auto v = variants.find(variant); v != variants.end())
    if (auto p = v->second.find(page); p != v->second.end()) return p->second;
  if (page < 1 || size_t(page) > pages.size()) return std::nullopt;
  const PageText& text = pages[size_t(page) - 1];
  return languageOf(variant) == "es" ? text.es : text.en;
}

std::optional<StoryTexts> parseStoryTexts(const engine::Table& json, std::string& error) {
  if (!json.is_object()) {
    error = "the texts are not a JSON object";
    return std::nullopt;
  }
  StoryTexts out;
  if (!json.contains("id") || !json["id"].is_string()) {
    error = "the texts have no \"id\"";
    return std::nullopt;
  }
  out.id = json["id"].get<std::string>();
  if (!json.contains("pages") || !json["pages"].is_array()) {
    error = "the texts have no list of \"pages\"";
    return std::nullopt;
  }
  int n = 0;
  for (const auto& page : json["pages"]) {
    ++n;
    const std::string where = "page " + std::to_string(n);
    if (!page.is_object()) {
      error = where + " is not an object";
      return std::nullopt;
    }
    PageText text;
    if (page.contains("scene")) {
      if (!page["scene"].is_string()) {
        error = where + ": \"scene\" is not text";
        return std::nullopt;
      }
      text.scene = page["scene"].get<std::string>();
    }
    for (const char* lang : {"es", "en"}) {
      // An absent language stays unset, which linesFor passes on as nothing; an empty list in the
      // file is kept as an empty list.
      if (!page.contains(lang)) continue;
      auto lines = linesOf(page[lang], where + " \"" + lang + "\"", error);
      if (!lines) return std::nullopt;
      (std::string(lang) == "es" ? text.es : text.en) = std::move(*lines);
    }
    out.pages.push_back(std::move(text));
  }
  if (json.contains("variants")) {
    if (!json["variants"].is_object()) {
      error = "\"variants\" is not an object";
      return std::nullopt;
    }
    for (const auto& [variant, pages] : json["variants"].items()) {
      if (!pages.is_object()) {
        error = "variants \"" + variant + "\" is not an object of pages";
        return std::nullopt;
      }
      for (const auto& [number, lines] : pages.items()) {
        int page = 0;
        auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), page);
        // The whole key must be a number from 1: "2a" stops before its end, "0" is too small, and
        // an overflowing number sets ec. from_chars also takes no leading space or plus sign.
        if (ec != std::errc() || end != number.data() + number.size() || page < 1) {
          error = "variants \"" + variant + "\" names the page \"" + number + "\"";
          return std::nullopt;
        }
        auto read = linesOf(lines, "variant " + variant + " page " + number, error);
        if (!read) return std::nullopt;
        // The keys "1" and "01" both mean page 1, and the one read later replaces the other.
        out.variants[variant][page] = std::move(*read);
      }
    }
  }
  return out;
}

std::optional<StoryTexts> readStoryTexts(const std::filesystem::path& file, std::string& error) {
  auto json = engine::readJsonFile(file.string(), error);
  if (!json) return std::nullopt;
  return parseStoryTexts(*json, error);
}

std::filesystem::path storyTextsFile(const std::filesystem::path& textsDir, const std::string& id) {
  return textsDir / (id + ".json");
}

}  // namespace media
