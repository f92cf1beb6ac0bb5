/*
 * Converts page scenes between their one-line text and typed values, and makes up a scene from a
 * story id and page. The word lists tie both directions together: a word's index is the numeric
 * value of its enumerator, used by lookUp when reading and by sceneLine when writing.
 * parsePageScene stops at the first problem it meets and returns nothing.
 */
#include "tools/assetgen/page_scene.hpp"

#include <algorithm>

namespace assetgen {

namespace {

// The result still points into the caller's characters, so it must not outlive them.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The cast relies on E numbering its values from 0 in the list's order. Matching is
// case-sensitive.
template <class E>
std::optional<E> lookUp(const std::vector<std::string_view>& words, std::string_view word) {
  auto it = std::find(words.begin(), words.end(), word);
  if (it == words.end()) return std::nullopt;
  return E(it - words.begin());
}

// A 32-bit FNV-1a hash. The multiplication wraps, and the result depends on the bytes alone, so it
// stays the same from run to run.
uint32_t hashOf(const std::string& s) {
  uint32_t h = 2166136261u;
  for (unsigned char ch : s) h = (h ^ ch) * 16777619u;
  return h;
}

}  // namespace

// A new word must take the same position as its enumerator in Place, or the words after it map to
// the wrong places.
const std::vector<std::string_view>& placeWords() {
  static const std::vector<std::string_view> w{"bedroom",  "forest", "meadow", "village", "beach",  "sea",    "sky",
                                               "mountain", "garden", "river",  "snow",    "castle", "school", "kitchen",
                                               "park",     "cave",   "space",  "farm",    "city",   "island", "desert"};
  return w;
}

const std::vector<std::string_view>& timeWords() {
  static const std::vector<std::string_view> w{"day", "night", "dusk"};
  return w;
}

const std::vector<std::string_view>& figureWords() {
  static const std::vector<std::string_view> w{
      "child", "girl",    "boy",   "baby",     "mother",  "father", "grandma", "grandpa",   "mascot", "star", "moon",
      "sun",   "cloud",   "bear",  "rabbit",   "fox",     "owl",    "cat",     "dog",       "bird",   "fish", "dragon",
      "mouse", "turtle",  "frog",  "elephant", "lion",    "sheep",  "duck",    "butterfly", "bee",    "tree", "flower",
      "boat",  "balloon", "robot", "fairy",    "monster", "teddy",  "ball",    "bed",       "book"};
  return w;
}

std::optional<PageScene> parsePageScene(std::string_view line, std::string& error) {
  const auto colon = line.find(':');
  // Looks for the comma before the colon only, so "sky: star, moon" is refused rather than split
  // at a figure's comma.
  const auto comma = line.substr(0, colon).find(',');
  if (colon == std::string_view::npos || comma == std::string_view::npos) {
    error = "the scene \"" + std::string(line) + "\" is not \"PLACE, TIME: FIGURE, ...\"";
    return std::nullopt;
  }
  PageScene scene;
  const std::string_view placeWord = trimmed(line.substr(0, comma));
  const std::string_view timeWord = trimmed(line.substr(comma + 1, colon - comma - 1));
  auto place = lookUp<Place>(placeWords(), placeWord);
  auto time = lookUp<TimeOfDay>(timeWords(), timeWord);
  if (!place) {
    error = "unknown place \"" + std::string(placeWord) + "\"";
    return std::nullopt;
  }
  if (!time) {
    error = "unknown time \"" + std::string(timeWord) + "\"";
    return std::nullopt;
  }
  scene.place = *place;
  scene.time = *time;
  std::string_view rest = line.substr(colon + 1);
  // Each comma promises another word, so an empty list or a trailing comma leaves an empty word
  // and fails. Repeated figures are kept.
  while (true) {
    const auto next = rest.find(',');
    const std::string_view word = trimmed(rest.substr(0, next));
    if (word.empty()) {
      error = "a figure is missing in \"" + std::string(line) + "\"";
      return std::nullopt;
    }
    auto figure = lookUp<Figure>(figureWords(), word);
    if (!figure) {
      error = "unknown figure \"" + std::string(word) + "\"";
      return std::nullopt;
    }
    scene.figures.push_back(*figure);
    if (next == std::string_view::npos) break;
    rest = rest.substr(next + 1);
  }
  if (scene.figures.size() > size_t(kMaxSceneFigures)) {
    error = "more than " + std::to_string(kMaxSceneFigures) + " figures";
    return std::nullopt;
  }
  return scene;
}

// For a scene with one to three figures, parsing this line gives back an equal scene.
std::string sceneLine(const PageScene& scene) {
  std::string out =
      std::string(placeWords()[size_t(scene.place)]) + ", " + std::string(timeWords()[size_t(scene.time)]) + ":";
  for (size_t i = 0; i < scene.figures.size(); ++i)
    out += (i ? ", " : " ") + std::string(figureWords()[size_t(scene.figures[i])]);
  return out;
}

PageScene defaultPageScene(const std::string& storyId, int page) {
  const uint32_t h = hashOf(storyId) + uint32_t(page) * 2654435761u;
  // Outdoor places that read well behind the mascot alone.
  static const Place calm[] = {Place::meadow, Place::forest, Place::village, Place::garden, Place::park, Place::beach};
  PageScene scene;
  // With h = 1000, 1000 % 6 = 4 picks park, and 1000 >> 8 = 3 is divisible by 3, so it is night.
  // Dusk never comes up.
  scene.place = calm[h % std::size(calm)];
  scene.time = (h >> 8) % 3 == 0 ? TimeOfDay::night : TimeOfDay::day;
  scene.figures = {Figure::mascot};
  return scene;
}

// A place missing from this list counts as outdoors, castle included.
bool isIndoors(Place place) {
  return place == Place::bedroom || place == Place::kitchen || place == Place::school || place == Place::cave;
}

bool hasWater(Place place) {
  return place == Place::sea || place == Place::beach || place == Place::river || place == Place::island;
}

}  // namespace assetgen
