#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/base_dir.hpp"
#include "engine/data/json.hpp"

namespace zorpi {

class RandomSource;

// Which stories the Spring offers and what surprises it deals, as plain data:
// the deck is planned from the catalogue, the story records and the profile,
// and the cards' view builds one card per plan.

inline constexpr const char* kSurpriseCardId = "special";
inline constexpr const char* kIncorrectConfigText = "incorrect config file";

// The surprise of a card.
struct CardSurprise {
  std::string surpriseType = "none";  // "none", "normal", "repeat", "fantasy" or "magicInk"
  int fantasyPoints = 0;
  int magicInkPoints = 0;
  std::string extraStoryId;  // always "", read by nothing
};

// A surprise of `kind` ("normal", "special", "fantasy" or "magicInk"). A
// "normal" one stays only one time in five, and only once the child has
// finished `welcomeStagesDone` >= 6 stages of the welcome tour.
CardSurprise drawSurprise(const std::string& kind, RandomSource& random, int welcomeStagesDone);

// One card of the deck, in build order.
struct CardPlan {
  std::string storyId;  // kSurpriseCardId for a surprise card
  std::string picture;  // the cover picture file
  engine::BaseDir pictureDir = engine::BaseDir::Documents;
  engine::Table titles = engine::Table::object();        // variant -> text
  engine::Table descriptions = engine::Table::object();  // variant -> text
  CardSurprise surprise;
  bool isSurpriseCard() const { return storyId == kSurpriseCardId; }
};

// What the deck is planned from.
struct DeckInput {
  // The catalogue's stories in its own order, each with its record (null
  // when the record could not be read: the story is left out).
  std::vector<std::pair<std::string, const engine::Table*>> stories;
  const engine::Table* activeStories = nullptr;  // the profile's Great Book entries
  int64_t now = 0;                               // wall-clock second
  std::string interfaceLang = "es";
  std::string zorpiLang = "es-es";
  int startedStories = 0;     // stats.startedStories.totalCount
  int welcomeStagesDone = 0;  // finished stages of the welcome tour
};

// The deck: a card for every story the child does not hold in the Great Book
// and that is narrated in the interface language, and now and then a surprise
// card between them (never two in a row), drawing in the order the cards are
// dealt.
std::vector<CardPlan> planDeck(const DeckInput& input, RandomSource& random);

// A Great Book entry has run out once its rental end (above 10) lies in the
// past; permanent (0) and film-star (1) entries never run out.
bool hasRunOut(const engine::Table& entry, int64_t now);
// The story is in the Great Book and its entry has not run out.
bool heldInBook(const engine::Table* activeStories, const std::string& storyId, int64_t now);

// A story's low-resolution cover in its media folder, the English one for an
// English variant.
std::string coverPicture(const std::string& storyId, bool english);

// The title and description a card shows: those of the first variant key the
// titles have (the current variant, then "es-es", "es-lat", "es", "en-us",
// "en-us-b", "en-uk"); "incorrect config file" for both when none is there.
struct CardTexts {
  std::string title, description;
};
CardTexts cardTexts(const engine::Table& titles, const engine::Table& descriptions, const std::string& zorpiLang);

// The key of the message that a tap on a surprise shows ("surpriseNormal"...).
std::string surpriseMessageKey(const std::string& surpriseType);

// The finished stages of the welcome tour that a profile records.
int welcomeStagesDone(const engine::Table& profile);
// stats.startedStories.totalCount of a profile, 0 when missing.
int startedStoryCount(const engine::Table& profile);

}  // namespace zorpi
