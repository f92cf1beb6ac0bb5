/*
 * Plans the Spring's deck as plain data, without touching the display. planDeck walks the
 * catalogue once, turns each eligible story into a plan and may add a surprise card after it;
 * drawSurprise gives both sorts of card their points from the same random source, so the order of
 * the draws shapes the deck. cardTexts chooses the language a card shows, and the readers at the
 * end take single figures out of the profile's nested JSON. Missing or wrongly typed data mostly
 * ends in a default instead of an error.
 */
#include "menu/deck_model.hpp"

#include "engine/io/log.hpp"
#include "services/language.hpp"
#include "services/random_source.hpp"

namespace zorpi {

using engine::Table;

namespace {

// The three kinds of surprise card: picture, texts and the surprise they deal.
struct SurpriseCardKind {
  const char* picture;
  const char* titleEn;
  const char* titleEs;
  const char* descriptionEn;
  const char* descriptionEs;
  // Handed to drawSurprise as its kind; "special" is turned into one of the other kinds there.
  const char* surpriseKind;
};
const SurpriseCardKind kSurpriseCards[] = {
    {"surprise-box3.jpg", "Surprise!", "¡Sorpresa!", "some mysterious gift from the Spring",
     "un misterioso regalo del manantial", "special"},
    {"surprise-fantasy3.jpg", "Fantasy", "Fantasía", "an extra amount of Fantasy to read more stories",
     "Fantasía extra suficiente para leer varios cuentos", "fantasy"},
    {"surprise-magic-ink3.jpg", "Magic Ink", "Tinta Mágica",
     "extra amount of Magic Ink to write a new story in the Great Book",
     "Tinta Mágica para escribir un nuevo cuento en el Gran Libro", "magicInk"},
};

// The same text under every variant of its language.
Table perVariant(const char* en, const char* es) {
  return Table{{"en-uk", en}, {"en-us", en}, {"en-us-b", en}, {"es-es", es}, {"es-lat", es}};
}

// Null when t is not an object or lacks the key, so lookups can be chained level by level. A value
// of the wrong type is still returned, which is why callers test the type themselves.
const Table* member(const Table& t, const char* key) {
  if (!t.is_object()) return nullptr;
  auto it = t.find(key);
  return it == t.end() ? nullptr : &*it;
}

CardPlan storyCard(const std::string& id, const Table& record, const std::string& zorpiLang) {
  CardPlan card;
  card.storyId = id;
  // When no language is found for the variant, the story counts as not English and gets
  // low-01.jpg.
  card.picture = coverPicture(id, findLanguage(std::nullopt, zorpiLang).value_or("") == "en");
  card.pictureDir = engine::BaseDir::Documents;
  // Titles that are not an object leave the plan's empty one in place, and cardTexts then shows
  // the incorrect-config text.
  if (const Table* t = member(record, "zorpiTitle"); t && t->is_object()) card.titles = *t;
  if (const Table* d = member(record, "zorpiDescription"); d && d->is_object()) card.descriptions = *d;
  return card;
}

// Looks at the keys of the record's zorpiLang object, not at their values; one key that maps to
// the interface language is enough. A record without that object gets no card.
bool narratedIn(const Table& record, const std::string& interfaceLang, const std::string& zorpiLang) {
  const Table* narration = member(record, "zorpiLang");
  if (!narration || !narration->is_object()) return false;
  for (auto it = narration->begin(); it != narration->end(); ++it)
    if (findLanguage(it.key(), zorpiLang).value_or("") == interfaceLang) return true;
  return false;
}

}  // namespace

CardSurprise drawSurprise(const std::string& kind, RandomSource& random, int welcomeStagesDone) {
  CardSurprise s;
  s.surpriseType = "normal";
  // These two numbers are drawn for every kind, even where they are replaced below. Leaving them
  // out for some kinds would shift the later draws from the same source.
  s.fantasyPoints = random.range(1, 25);
  s.magicInkPoints = random.range(1, 10);
  std::string type = kind;
  if (type == "special") {
    double pick = random.uniform();
    // For example, 0.2 gives "repeat", 0.5 "fantasy" and 0.9 "magicInk".
    type = pick < 0.33 ? "repeat" : pick < 0.66 ? "fantasy" : "magicInk";
  }
  s.surpriseType = type;
  if (type == "fantasy") {
    s.fantasyPoints = random.range(200, 500);
    s.magicInkPoints = 0;
  } else if (type == "magicInk") {
    s.magicInkPoints = random.range(30, 70);
    s.fantasyPoints = 100;
  } else if (type == "repeat") {
    s.fantasyPoints = 100;  // the Spring's starting price
    s.magicInkPoints = 0;
  } else if (type == "normal") {
    // Drawn before the stages are looked at, so the child's progress does not change how many
    // numbers are used. With 6 stages done, 0.15 keeps the surprise and 0.5 makes it "none". The
    // points stay filled in even then, so callers must test surpriseType first, as openCardStory
    // does.
    bool survives = random.uniform() <= 0.2;
    if (!survives || welcomeStagesDone < 6) s.surpriseType = "none";
  }
  return s;
}

bool hasRunOut(const Table& entry, int64_t now) {
  const Table* expiry = member(entry, "expiryTime");
  // An entry without a numeric expiry never runs out, so its story stays held in the Book and out
  // of the deck.
  if (!expiry || !expiry->is_number()) return false;
  double end = expiry->get<double>();
  // The end second itself still belongs to the rental: an entry ending at 81000 holds at 81000 and
  // has run out at 81001.
  return end > 10 && static_cast<double>(now) > end;
}

bool heldInBook(const Table* activeStories, const std::string& storyId, int64_t now) {
  if (!activeStories || !activeStories->is_object()) return false;
  auto it = activeStories->find(storyId);
  return it != activeStories->end() && !hasRunOut(*it, now);
}

std::string coverPicture(const std::string& storyId, bool english) {
  return "img" + storyId + (english ? "/low-en-01.jpg" : "/low-01.jpg");
}

std::vector<CardPlan> planDeck(const DeckInput& in, RandomSource& random) {
  std::vector<CardPlan> deck;
  for (const auto& [id, record] : in.stories) {
    if (!record) {
      engine::logLine("main menu: story " + id + " has no readable record; it gets no card");
    } else if (!heldInBook(in.activeStories, id, in.now) && narratedIn(*record, in.interfaceLang, in.zorpiLang)) {
      CardPlan card = storyCard(id, *record, in.zorpiLang);
      card.surprise = drawSurprise("normal", random, in.welcomeStagesDone);
      deck.push_back(std::move(card));
    }
    // Whether or not the story became a card, a surprise card may follow it.
    bool roll = random.uniform() < 0.1;
    // Looks at the last card dealt, not at the last story, so stories that got no card after a
    // surprise card do not make room for another.
    bool afterSurprise = !deck.empty() && deck.back().isSurpriseCard();
    // The roll above is spent on each story, while the next draw happens only when a card is
    // really dealt. At least 3 started stories are needed.
    if (!roll || afterSurprise || in.startedStories <= 2) continue;
    double pick = random.uniform();
    const SurpriseCardKind& kind = kSurpriseCards[pick < 0.33 ? 0 : pick < 0.66 ? 1 : 2];
    CardPlan card;
    card.storyId = kSurpriseCardId;
    card.picture = kind.picture;
    card.pictureDir = engine::BaseDir::Resource;
    card.titles = perVariant(kind.titleEn, kind.titleEs);
    card.descriptions = perVariant(kind.descriptionEn, kind.descriptionEs);
    // None of the three kinds in the table is "normal", so this surprise never becomes "none" and
    // the stage count has no effect on it.
    card.surprise = drawSurprise(kind.surpriseKind, random, in.welcomeStagesDone);
    deck.push_back(std::move(card));
  }
  return deck;
}

CardTexts cardTexts(const Table& titles, const Table& descriptions, const std::string& zorpiLang) {
  // The order puts Spanish first among the fallbacks: for "en-uk", titles in just "es-es" and
  // "en-us" give the Spanish one.
  for (const std::string& key : {zorpiLang, std::string("es-es"), std::string("es-lat"), std::string("es"),
                                 std::string("en-us"), std::string("en-us-b"), std::string("en-uk")}) {
    const Table* title = member(titles, key.c_str());
    if (!title) continue;
    // Taken from the title's key only, so the two texts never mix variants. A description missing
    // there, or either text not being a string, comes out empty.
    const Table* description = member(descriptions, key.c_str());
    auto text = [](const Table* t) { return t && t->is_string() ? t->get<std::string>() : std::string(); };
    return {text(title), text(description)};
  }
  return {kIncorrectConfigText, kIncorrectConfigText};
}

std::string surpriseMessageKey(const std::string& surpriseType) {
  if (surpriseType == "fantasy") return "surpriseFantasy";
  if (surpriseType == "magicInk") return "surpriseMagicInk";
  if (surpriseType == "repeat") return "surpriseRepeat";
  // Also the answer for "normal" and for any type not named above.
  return "surpriseNormal";
}

namespace {
const Table* historyEntry(const Table& profile) {
  const Table* history = member(profile, "historyData");
  return history ? member(*history, "001") : nullptr;
}
}  // namespace

int welcomeStagesDone(const Table& profile) {
  const Table* h = historyEntry(profile);
  const Table* tutorials = h ? member(*h, "tutorials") : nullptr;
  const Table* tour = tutorials ? member(*tutorials, "welcomeTour") : nullptr;
  const Table* stages = tour ? member(*tour, "stages") : nullptr;
  // Counts the members of a list or an object alike, whatever they hold; a break anywhere along
  // the path gives 0.
  return stages && (stages->is_array() || stages->is_object()) ? static_cast<int>(stages->size()) : 0;
}

int startedStoryCount(const Table& profile) {
  const Table* h = historyEntry(profile);
  const Table* stats = h ? member(*h, "stats") : nullptr;
  const Table* started = stats ? member(*stats, "startedStories") : nullptr;
  const Table* count = started ? member(*started, "totalCount") : nullptr;
  // A fraction is cut off: 2.9 becomes 2, which is still too few for planDeck to deal surprise
  // cards.
  return count && count->is_number() ? static_cast<int>(count->get<double>()) : 0;
}

}  // namespace zorpi
