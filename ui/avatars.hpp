#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/data/json.hpp"
#include "engine/display/display_object.hpp"
#include "services/ui_platform.hpp"
#include "ui/buttons.hpp"

namespace zorpi {

struct AppContext;
class MessageService;

// The costume picture ("base") or its mask ("mask") of costume `number`;
// nothing for any other kind.
std::optional<std::string> buildDisfrazFilename(int number, const std::string& kind);

struct RingOptions {
  std::string avatarAction = "createProfile";  // or "startPersonalizedStory"
  engine::ObjectPtr thumbObject;               // film-star ring: the card it surrounds ("storyId" property)
  std::shared_ptr<engine::Table> zorpiStory;   // film-star ring: the card's story record
  std::optional<std::string> displayMode;      // any value: the empty avatar, a backdrop and a shade
};

struct AvatarRing {
  engine::GroupPtr ring;
  engine::ObjectPtr backdrop, shade;  // only with a display mode
};

// Characters on screen: one character drawn from its stored record, rings of
// characters, and opening a film-star story with the chosen one.
class AvatarService {
 public:
  AvatarService(AppContext& ctx, UiPlatform platform, ButtonKit& buttons, MessageService& messages)
      : ctx_(ctx), platform_(platform), buttons_(buttons), messages_(messages) {}

  // Character `index` (its position in the stored profiles list, from 1),
  // read afresh from the saved profile; nothing when there is no such entry.
  engine::GroupPtr displayProfileAvatar(int index);

  // The ring of every character of `profiles`, for the backstage
  // ("createProfile") or for a Great Book card ("startPersonalizedStory").
  AvatarRing buildAvatarGroup(const std::shared_ptr<engine::Table>& profiles, const RingOptions& options = {});

  // Places a backstage cell on the ring at `angle` degrees; turning the ring
  // calls it again with new angles.
  void placeRingCell(engine::DisplayObject& cell, const engine::DisplayObject& avatar, double angle);

  // Opens the story of the card's `storyId` through the loading scene. False,
  // with nothing changed or saved, when the card carries no text `storyId`.
  bool viewStory(engine::Table& story, const engine::ObjectPtr& card, engine::Table& profiles);

  static constexpr const char* kNoPhotoLibraryText =
      "Lo siento, tu móvil o tablet no tiene una librería de fotos con la que poder crear tus personajes";

 private:
  AppContext& ctx_;
  UiPlatform platform_;
  ButtonKit& buttons_;
  MessageService& messages_;
};

// The variant that a story is opened in: the current one when the story has
// it, else the story's variant of the same language, else the current one.
std::string pickStoryVariant(const engine::Table& story, const std::string& zorpiLang);

}  // namespace zorpi
