#pragma once
#include <optional>
#include <string>

#include "engine/data/json.hpp"

namespace zorpi {

struct AppContext;

// The child's characters and their places on film-star story pages.
//
// characterProfile: one entry of the profile's `profiles` list; its position
// (from 1) is its profileId. customStories: the saved table story id -> page
// number (from 1, as text) -> avatarPlacement, or an empty record for no
// character on that page.

inline constexpr const char* kCustomStoriesTable = "customStories";

struct CharacterProfile {
  std::string imageFilename;  // zorpiID + "_" + 10 random letters or digits + ".jpg"
  int disfrazId = 1;          // costume 1 to 24
  double imageWidth = 0, imageHeight = 0, imageScale = 1, imageRotation = 0, imageX = 0, imageY = 0;
  double disfrazScale = 0;  // h / 200
  double deviceHeight = 0;  // screenHeight when saved

  engine::Table toTable() const;
  // Nothing when the entry lacks its picture name or a costume in 1..24.
  static std::optional<CharacterProfile> fromTable(const engine::Table& entry);
};

// The picture name of a new character: the user's id, "_", the random part
// and ".jpg"; nothing when the id or the random part could leave the folder.
std::optional<std::string> characterImageFilename(const std::string& zorpiId, const std::string& randomPart);

// The character of `profileId` (from 1) in the profile record, or nothing.
std::optional<CharacterProfile> characterAt(const engine::Table& profileRecord, int profileId);
// Number of characters in the profile record.
int characterCount(const engine::Table& profileRecord);
// Appends a character and gives its profileId.
int addCharacter(engine::Table& profileRecord, const CharacterProfile& c);
// Replaces the character of `profileId`; false when there is none.
bool replaceCharacter(engine::Table& profileRecord, int profileId, const CharacterProfile& c);
// Removes the character of `profileId`; every later one moves a place down.
bool deleteCharacter(engine::Table& profileRecord, int profileId);

struct AvatarPlacement {
  double avatarX = 0, avatarY = 0, avatarScaleX = 1, avatarScaleY = 1, avatarRotation = 0;
  engine::Table toTable() const;
};

// The placement of a story's page; nothing for an empty record, a missing
// page, a missing story or a story id that is not four digits.
std::optional<AvatarPlacement> placementFor(const engine::Table& customStories, const std::string& storyId, int page);
// Sets a page's placement, or with nothing, an empty record (no character).
void setPlacement(engine::Table& customStories, const std::string& storyId, int page,
                  const std::optional<AvatarPlacement>& placement);

}  // namespace zorpi
