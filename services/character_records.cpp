/*
 * Reads and edits two JSON tables in memory: the characters in a profile record and the avatar
 * placements per story page. The structs turn into table entries and back, and the free functions
 * find, add, replace or remove those entries by a number that starts at 1. Edits change the table
 * passed in and save nothing, so storing it is left to the caller. Readers answer with nothing,
 * not an exception, for entries of the wrong shape.
 */
#include "services/character_records.hpp"

#include <algorithm>
#include <cctype>

#include "services/table_ops.hpp"

namespace zorpi {

using engine::Table;

namespace {

// A key that is absent or holds something other than a number gives the fallback, so one bad field
// does not spoil the whole entry.
double numberOr(const Table& t, const char* key, double fallback) {
  auto it = t.find(key);
  return (it != t.end() && it->is_number()) ? it->get<double>() : fallback;
}

Table* profilesList(Table& record) {
  auto it = record.find("profiles");
  return (it != record.end() && it->is_array()) ? &*it : nullptr;
}

}  // namespace

Table CharacterProfile::toTable() const {
  // The keys must match those in fromTable, or a saved character would come back with default
  // values.
  return Table{{"imageFilename", imageFilename},
               {"disfrazId", disfrazId},
               {"imageWidth", imageWidth},
               {"imageHeight", imageHeight},
               {"imageScale", imageScale},
               {"imageRotation", imageRotation},
               {"imageX", imageX},
               {"imageY", imageY},
               {"disfrazScale", disfrazScale},
               {"deviceHeight", deviceHeight}};
}

std::optional<CharacterProfile> CharacterProfile::fromTable(const Table& e) {
  if (!e.is_object() || !e.contains("imageFilename") || !e["imageFilename"].is_string()) return std::nullopt;
  CharacterProfile c;
  c.imageFilename = e["imageFilename"].get<std::string>();
  const double costume = numberOr(e, "disfrazId", 0);
  // A missing costume reads as 0 and is refused here. The range is tested before the cast, and the
  // cast back catches fractions: 3.5 becomes 3, which differs from 3.5.
  if (costume < 1 || costume > 24 || costume != double(int(costume))) return std::nullopt;
  c.disfrazId = int(costume);
  c.imageWidth = numberOr(e, "imageWidth", 0);
  c.imageHeight = numberOr(e, "imageHeight", 0);
  c.imageScale = numberOr(e, "imageScale", 1);
  c.imageRotation = numberOr(e, "imageRotation", 0);
  c.imageX = numberOr(e, "imageX", 0);
  c.imageY = numberOr(e, "imageY", 0);
  c.disfrazScale = numberOr(e, "disfrazScale", 0);
  c.deviceHeight = numberOr(e, "deviceHeight", 0);
  return c;
}

std::optional<std::string> characterImageFilename(const std::string& zorpiId, const std::string& randomPart) {
  if (!isPlainWord(zorpiId) || !isPlainWord(randomPart)) return std::nullopt;
  return zorpiId + "_" + randomPart + ".jpg";
}

int characterCount(const Table& record) {
  auto it = record.find("profiles");
  return (it != record.end() && it->is_array()) ? int(it->size()) : 0;
}

std::optional<CharacterProfile> characterAt(const Table& record, int profileId) {
  // The count is 0 when there is no list, so this one test also covers a record without
  // "profiles". An entry that fromTable refuses still counts and keeps its number.
  if (profileId < 1 || profileId > characterCount(record)) return std::nullopt;
  return CharacterProfile::fromTable(record["profiles"][size_t(profileId - 1)]);
}

int addCharacter(Table& record, const CharacterProfile& c) {
  // Anything under "profiles" that is not a list is replaced by an empty one. The new id is the
  // size after the append: with two characters present, the third gets 3.
  if (!profilesList(record)) record["profiles"] = Table::array();
  record["profiles"].push_back(c.toTable());
  return int(record["profiles"].size());
}

bool replaceCharacter(Table& record, int profileId, const CharacterProfile& c) {
  Table* list = profilesList(record);
  if (!list || profileId < 1 || profileId > int(list->size())) return false;
  (*list)[size_t(profileId - 1)] = c.toTable();
  return true;
}

bool deleteCharacter(Table& record, int profileId) {
  Table* list = profilesList(record);
  if (!list || profileId < 1 || profileId > int(list->size())) return false;
  // Ids are positions, so removing 2 of 3 turns character 3 into character 2; an id kept elsewhere
  // must be adjusted by the caller.
  list->erase(list->begin() + (profileId - 1));
  return true;
}

Table AvatarPlacement::toTable() const {
  return Table{{"avatarX", avatarX},
               {"avatarY", avatarY},
               {"avatarScaleX", avatarScaleX},
               {"avatarScaleY", avatarScaleY},
               {"avatarRotation", avatarRotation}};
}

std::optional<AvatarPlacement> placementFor(const Table& customStories, const std::string& storyId, int page) {
  if (!isStoryId(storyId) || !customStories.is_object()) return std::nullopt;
  auto story = customStories.find(storyId);
  if (story == customStories.end()) return std::nullopt;
  const Table* entry = nullptr;
  const std::string key = std::to_string(page);
  if (story->is_object() && story->contains(key)) entry = &(*story)[key];
  // A page list saved as a JSON list holds page n at position n - 1.
  if (story->is_array() && page >= 1 && size_t(page) <= story->size()) entry = &(*story)[size_t(page - 1)];
  // A numeric avatarX is what marks a real placement. The empty record that setPlacement writes
  // for "no character" has none and so gives nothing here.
  if (!entry || !entry->is_object() || !entry->contains("avatarX") || !(*entry)["avatarX"].is_number())
    return std::nullopt;
  AvatarPlacement p;
  p.avatarX = numberOr(*entry, "avatarX", 0);
  p.avatarY = numberOr(*entry, "avatarY", 0);
  p.avatarScaleX = numberOr(*entry, "avatarScaleX", 1);
  p.avatarScaleY = numberOr(*entry, "avatarScaleY", 1);
  p.avatarRotation = numberOr(*entry, "avatarRotation", 0);
  return p;
}

void setPlacement(Table& customStories, const std::string& storyId, int page,
                  const std::optional<AvatarPlacement>& placement) {
  if (!isStoryId(storyId) || page < 1) return;
  if (!customStories.is_object()) customStories = Table::object();
  // This creates a null entry for a new story, which the object test further down turns into an
  // empty map.
  Table& story = customStories[storyId];
  if (story.is_array()) {
    // A page list saved as a JSON list (page n at position n - 1) becomes the
    // map form with every page it holds, so saving one page loses no other.
    Table pages = Table::object();
    // Empty places are skipped and the others keep their page number: [A, null, B] becomes "1": A
    // and "3": B.
    for (size_t i = 0; i < story.size(); ++i)
      if (!story[i].is_null()) pages[std::to_string(i + 1)] = std::move(story[i]);
    story = std::move(pages);
  }
  if (!story.is_object()) story = Table::object();
  // Without a placement the page keeps its key with an empty record; it is not erased.
  story[std::to_string(page)] = placement ? placement->toTable() : Table::object();
}

}  // namespace zorpi
