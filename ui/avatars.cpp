/*
 * Draws the costumed avatars of the saved profiles, arranges them in rings, and opens a story from
 * a tapped card. displayProfileAvatar builds one avatar from the profiles table; buildAvatarGroup
 * calls it for each entry and lays the results out either as cells on a wide ellipse, which lead
 * to the customizing scene, or around a card, where a tap leads to viewStory. viewStory settles
 * the language, records the start in the profiles and moves to the loading scene. Profile numbers
 * count from 1 throughout, while the JSON list is indexed from 0.
 */
#include "ui/avatars.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "engine/io/log.hpp"
#include "engine/native/photo_picker.hpp"
#include "services/profile.hpp"
#include "services/saved_tables.hpp"
#include "state/app_context.hpp"
#include "state/global_state.hpp"
#include "ui/display_util.hpp"
#include "ui/message.hpp"

namespace zorpi {

using engine::BaseDir;
using engine::GroupPtr;
using engine::ObjectPtr;
using engine::Table;

// Costume 7 of kind "mask" gives "profilemask_d0007.png". The range check matters because %04d
// sets only a minimum width: 12345 would give five digits. An unknown kind or a number out of
// range gives nothing, and displayProfileAvatar then leaves that layer out.
std::optional<std::string> buildDisfrazFilename(int number, const std::string& kind) {
  const char* prefix = kind == "base" ? "profile_d" : kind == "mask" ? "profilemask_d" : nullptr;
  if (!prefix || number < 0 || number > 9999) return std::nullopt;
  char digits[8];
  std::snprintf(digits, sizeof digits, "%04d", number);
  return std::string(prefix) + digits + ".png";
}

namespace {
double numberAt(const Table& t, const char* key, double fallback) {
  auto it = t.find(key);
  return it != t.end() && it->is_number() ? it->get<double>() : fallback;
}

// Objects that their caller places: taken off the stage they were made on.
void detach(const ObjectPtr& o) {
  if (o && o->parent()) o->parent()->remove(o);
}

bool hasVariant(const Table& story, const std::string& v) {
  auto it = story.find("zorpiLang");
  return it != story.end() && it->is_object() && it->contains(v);
}
}  // namespace

// An exact match wins; otherwise the language is guessed from the letters "es" or "en" anywhere in
// the name, in a fixed order of preference. "es-mx" for a story with only "es-lat" gives "es-lat".
// When nothing fits, the input comes back unchanged, so the result may be a variant the story does
// not have.
std::string pickStoryVariant(const Table& story, const std::string& zorpiLang) {
  if (hasVariant(story, zorpiLang)) return zorpiLang;
  std::string lower = zorpiLang;
  // The unsigned char parameter is needed: tolower is undefined for a negative char.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  bool es = lower.find("es") != std::string::npos, en = lower.find("en") != std::string::npos;
  if (es && hasVariant(story, "es-es")) return "es-es";
  if (es && hasVariant(story, "es-lat")) return "es-lat";
  if (en && hasVariant(story, "en-us-b")) return "en-us-b";
  if (en && hasVariant(story, "en-uk")) return "en-uk";
  return zorpiLang;
}

// Gives null for an unreadable table, an index outside 1 to the list's size, or an entry that is
// not an object. A missing photo or costume image only leaves out its layer, so callers still get
// a group.
GroupPtr AvatarService::displayProfileAvatar(int index) {
  auto profile = loadTable(ctx_, kProfilesTable);
  if (!profile) return nullptr;
  auto list = profile->find("profiles");
  if (list == profile->end() || !list->is_array() || index < 1 || index > static_cast<int>(list->size()))
    return nullptr;
  const Table& entry = (*list)[static_cast<size_t>(index - 1)];
  if (!entry.is_object()) return nullptr;
  auto& rt = ctx_.rt;
  const GlobalState& s = ctx_.state;
  // Without a stored scale the costume is drawn at height / 200, which is 4 for a height of 800.
  // buildAvatarGroup falls back to the same figure, and the two must agree.
  double disfrazScale = numberAt(entry, "disfrazScale", s.h / 200);
  int costume = static_cast<int>(numberAt(entry, "disfrazId", 1));

  auto group = rt.display.newGroup();
  detach(group);
  group->name = "profileAvatar:" + std::to_string(index);
  // The capture of the visible area, drawn back at the size it was taken.
  auto file = entry.find("imageFilename");
  if (file != entry.end() && file->is_string()) {
    if (auto pic = rt.display.newImage(group.get(), file->get<std::string>(), BaseDir::Documents)) {
      pic->x = s.w / 2;
      pic->y = s.h / 2;
      pic->xScale = pic->yScale = 1 / rt.area.scale();
    }
  }
  if (auto base = buildDisfrazFilename(costume, "base")) {
    if (auto img = rt.display.newImage(group.get(), *base, BaseDir::Resource)) {
      img->x = s.w / 2;
      img->y = s.h / 2;
      img->xScale = img->yScale = disfrazScale;
    }
  }
  if (auto mask = buildDisfrazFilename(costume, "mask")) {
    // Centre and scale repeat those of the base image above, so that the mask's outline stays on
    // the costume.
    group->mask = engine::Mask{*mask, BaseDir::Resource, s.w / 2, s.h / 2, disfrazScale, disfrazScale, 0};
    group->isHitTestMasked = true;  // only the costume's outline takes touches
  }
  // Kept for the rings, which scale the group by its inverse: a costume drawn at 4 is shown at
  // 0.25, which brings the costume image back to its own size.
  group->props["disfrazScale"] = disfrazScale;
  return group;
}

// The avatar must already have its final scale, because its scaled size shifts the cell left and
// up from the point on the ellipse.
void AvatarService::placeRingCell(engine::DisplayObject& cell, const engine::DisplayObject& avatar, double angle) {
  const GlobalState& g = ctx_.state;
  double s = std::fabs(avatar.xScale);
  double A = ownWidth(avatar), B = ownHeight(avatar);
  double rad = angle * M_PI / 180.0;
  cell.x = 0.45 * g.w * std::cos(rad) - 0.45 * A * s;
  cell.y = 0.33 * g.h * std::sin(rad) - 0.55 * B * s;
  // Cells low on the ellipse stand in front and grow.
  double depth = 2 - (g.h - cell.y) / g.h;
  cell.xScale = cell.yScale = depth;
}

AvatarRing AvatarService::buildAvatarGroup(const std::shared_ptr<Table>& profiles, const RingOptions& options) {
  auto& rt = ctx_.rt;
  auto& display = rt.display;
  const GlobalState& g = ctx_.state;
  AvatarRing out;
  out.ring = display.newGroup();
  detach(out.ring);
  out.ring->name = "avatarRing:" + options.avatarAction;

  int n = 0;
  if (profiles) {
    auto list = profiles->find("profiles");
    if (list != profiles->end() && list->is_array()) n = static_cast<int>(list->size());
  }
  // Four profiles stand 90 degrees apart. The step counts list entries, so one that yields no
  // avatar leaves a gap instead of moving the others.
  double step = n > 0 ? 360.0 / n : 0;

  if (options.avatarAction != "startPersonalizedStory") {
    for (int i = 0; i < n; ++i) {
      auto avatar = displayProfileAvatar(i + 1);
      if (!avatar) continue;
      double dScale = avatar->propOr<double>("disfrazScale", g.h / 200), s = 1 / dScale;
      auto cell = display.newGroup(out.ring.get());
      // The frame goes into the cell before the avatar, which puts it behind.
      if (auto frame = display.newImage(cell.get(), "starMirror-v2.png", BaseDir::Resource)) {
        frame->xScale = frame->yScale = 0.8;
        frame->x = 1.5 * frame->width * s;
        frame->y = 0.75 * frame->height * s;
      }
      cell->insert(avatar);
      avatar->xScale = avatar->yScale = s;
      double angle = i * step;
      // These properties are what the tap handler reads back and passes to the customizing scene,
      // so names and types must match on both sides.
      avatar->props["profileId"] = i + 1;
      avatar->props["storedScale"] = s;
      avatar->props["angle"] = angle;
      placeRingCell(*cell, *avatar, angle);
      buttons_.makeButton(avatar, [this](const ObjectPtr& o, const engine::TouchEvent&) {
        if (platform_.photos && platform_.photos->hasPhotoLibrary()) {
          engine::GotoOptions go;
          go.effect = "slideLeft";
          go.time = 500;
          go.params = {{"profileId", o->propOr<int>("profileId", 0)},
                       {"storedScale", o->propOr<double>("storedScale", 1)},
                       {"angle", o->propOr<double>("angle", 0)}};
          ctx_.rt.scenes.gotoScene("customizing", go);
        } else {
          messages_.zorpiBuildMessage(kNoPhotoLibraryText, "flying");
        }
      });
    }
    return out;
  }

  // The film-star ring around a Great Book card.
  const ObjectPtr& card = options.thumbObject;
  // Without a card both sizes are 0, and the avatars all gather at the ring's centre.
  double T = card ? ownWidth(*card) : 0, U = card ? ownHeight(*card) : 0;
  auto cardRect = display.newRect(out.ring.get(), 0, 0, T * (card ? card->xScale : 1), U * (card ? card->yScale : 1));
  cardRect->fill = engine::Paint::solid({0.3f, 0.3f, 0.3f, 1});
  cardRect->alpha = 0.1;
  cardRect->addTouchListener([](engine::TouchEvent&) { return true; });

  auto story = options.zorpiStory;
  // Holds its own references to the story, card and profiles, so they live as long as the buttons.
  // Without a story or profiles a tap does nothing.
  auto open = [this, story, card, profiles](std::optional<int> profileId) {
    if (!story || !profiles) return;
    if (profileId) (*story)["profileId"] = *profileId;
    viewStory(*story, card, *profiles);
  };
  if (options.displayMode) {
    if (auto none = display.newImage(out.ring.get(), "noAvatar.png", BaseDir::Resource)) {
      none->x = none->y = 0;
      double sc = none->height > 0 ? 0.2 * rt.area.screenHeight() / none->height : 1;
      none->xScale = none->yScale = sc;
      buttons_.makeButton(none, [open](const ObjectPtr&, const engine::TouchEvent&) { open(std::nullopt); });
    }
  }
  for (int i = 0; i < n; ++i) {
    auto avatar = displayProfileAvatar(i + 1);
    if (!avatar) continue;
    double s = 1 / avatar->propOr<double>("disfrazScale", g.h / 200);
    // Display mode starts one step later: four avatars take 90, 180, 270 and 360 degrees instead
    // of 0, 90, 180 and 270.
    double angle = (options.displayMode ? i + 1 : i) * step, rad = angle * M_PI / 180.0;
    // For a card 200 wide, angle 0 gives ax = 110 - 50 = 60, and the frame goes to 60 + 52 = 112.
    double ax = 0.55 * T * std::cos(rad) - 0.25 * T, ay = 0.55 * U * std::sin(rad) - 0.25 * U;
    if (auto frame = display.newImage(out.ring.get(), "avatarFrame.png", BaseDir::Resource)) {
      frame->x = ax + 0.26 * T;
      frame->y = ay + 0.25 * U;
    }
    out.ring->insert(avatar);
    avatar->xScale = avatar->yScale = s;
    avatar->x = ax;
    avatar->y = ay;
    avatar->props["profileId"] = i + 1;
    avatar->props["storedScale"] = s;
    avatar->props["thumbObject"] = card;
    avatar->props["profiles"] = profiles;
    avatar->props["zorpiStory"] = story;
    buttons_.makeButton(
        avatar, [open](const ObjectPtr& o, const engine::TouchEvent&) { open(o->propOr<int>("profileId", 0)); });
  }
  if (options.displayMode) {
    // Both covers are taken off the stage and only returned, so the caller decides where they sit
    // in the drawing order.
    auto backdrop = display.newRect(nullptr, 0, 0, 2 * g.w, 2 * g.h);
    detach(backdrop);
    backdrop->fill = engine::Paint::solid({0, 0, 0, 1});
    backdrop->addTouchListener([](engine::TouchEvent&) { return true; });
    auto shade = display.newRect(nullptr, 0, 0, 2 * g.w, 2 * g.h);
    detach(shade);
    shade->fill = engine::Paint::solid({0.3f, 0.3f, 0.3f, 1});
    shade->alpha = 0.7;
    out.backdrop = backdrop;
    out.shade = shade;
  }
  return out;
}

bool AvatarService::viewStory(Table& story, const ObjectPtr& card, Table& profiles) {
  GlobalState& s = ctx_.state;
  // A card that names no story opens nothing: the previous story's id must not
  // be opened or counted as started in its place.
  const std::string* id = card ? card->prop<std::string>("storyId") : nullptr;
  if (!id) {
    engine::logLine("viewStory: the card names no story; nothing opens");
    return false;
  }
  s.storyId = *id;
  // The pick is written back to the shared state, so it becomes the starting point for the next
  // story opened.
  s.zorpiLang = pickStoryVariant(story, s.zorpiLang);
  // A language chosen in the settings wins over the pick, even when the story lacks it.
  std::string uiLang = uiLangSetting(profiles);
  story["lang"] = uiLang == "auto" ? s.zorpiLang : uiLang;
  story["loadingAction"] = "load";
  if (!profiles.is_object()) profiles = Table::object();
  Table& started = profiles["historyData"]["001"]["stats"]["startedStories"];
  if (!started.is_object()) started = Table::object();
  Table& count = started["totalCount"];
  // A missing or non-numeric count starts at 0, so the first start stores 1. The list below keeps
  // repeats: a story opened twice appears twice.
  count = (count.is_number() ? count.get<long long>() : 0) + 1;
  Table& list = started["currentList"];
  if (!list.is_array()) list = Table::array();
  list.push_back(s.storyId);
  saveTable(ctx_, profiles, kProfilesTable);
  s.bookFocus = false;
  s.rouletteFocus = false;
  engine::GotoOptions go;
  go.effect = "slideLeft";
  go.time = 500;
  // Assigned after "lang" and "loadingAction" are set, so the loading scene's parameters include
  // them.
  go.params = story;
  ctx_.rt.scenes.gotoScene("loading", go);
  return true;
}

}  // namespace zorpi
