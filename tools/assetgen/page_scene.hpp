#pragma once
// What a story page picture shows: a place, a time of day and up to three
// figures, written in a story's texts as "PLACE, TIME: FIGURE, FIGURE".
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace assetgen {

enum class Place {
  bedroom,
  forest,
  meadow,
  village,
  beach,
  sea,
  sky,
  mountain,
  garden,
  river,
  snow,
  castle,
  school,
  kitchen,
  park,
  cave,
  space,
  farm,
  city,
  island,
  desert
};
enum class TimeOfDay { day, night, dusk };
enum class Figure {
  child,
  girl,
  boy,
  baby,
  mother,
  father,
  grandma,
  grandpa,
  mascot,
  star,
  moon,
  sun,
  cloud,
  bear,
  rabbit,
  fox,
  owl,
  cat,
  dog,
  bird,
  fish,
  dragon,
  mouse,
  turtle,
  frog,
  elephant,
  lion,
  sheep,
  duck,
  butterfly,
  bee,
  tree,
  flower,
  boat,
  balloon,
  robot,
  fairy,
  monster,
  teddy,
  ball,
  bed,
  book
};

inline constexpr int kMaxSceneFigures = 3;

struct PageScene {
  Place place = Place::meadow;
  TimeOfDay time = TimeOfDay::day;
  std::vector<Figure> figures;  // 1 to kMaxSceneFigures
  bool operator==(const PageScene&) const = default;
};

// The words of each vocabulary, in the order of the enumerations.
const std::vector<std::string_view>& placeWords();
const std::vector<std::string_view>& timeWords();
const std::vector<std::string_view>& figureWords();

// Reads "PLACE, TIME: FIGURE, ..." (spaces around the marks are free); nothing,
// with the reason in `error`, for an unknown word, no figure or more than
// three.
std::optional<PageScene> parsePageScene(std::string_view line, std::string& error);

// The line of a scene in its one canonical spelling ("sky, night: star, moon").
std::string sceneLine(const PageScene& scene);

// A scene for a page whose story has no texts yet: the mascot in a place
// picked from the story id and the page.
PageScene defaultPageScene(const std::string& storyId, int page);

// Places with a roof and walls (a window shows the sky).
bool isIndoors(Place place);
// Places with water in the foreground, where swimmers swim and boats float.
bool hasWater(Place place);

}  // namespace assetgen
