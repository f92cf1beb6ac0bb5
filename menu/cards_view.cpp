/*
 * Turns the planned deck into display cards and answers taps on story thumbs. Deck::build loads
 * the story records into the visit, gathers the profile's figures for planDeck and builds one
 * layered group per plan, leaving the story id and the surprise as properties on the plain
 * picture. The tap functions read such properties back: onThumbTouch sorts the phases and delays
 * the opening, and openCardStory pays a surprise, rebuilds the menu or opens the story. The
 * visit's storyRecords links the two halves, since the records loaded for the deck are the ones
 * opened later.
 */
#include "menu/cards_view.hpp"

#include "engine/io/log.hpp"
#include "menu/focus_views.hpp"
#include "menu/menu_actions.hpp"
#include "menu/menu_visit.hpp"
#include "services/random_source.hpp"
#include "services/saved_tables.hpp"
#include "services/table_ops.hpp"
#include "state/app_context.hpp"
#include "state/global_state.hpp"
#include "ui/ui_services.hpp"

namespace zorpi {

using engine::BaseDir;
using engine::GroupPtr;
using engine::ObjectPtr;
using engine::Table;

namespace {

constexpr double kOpenDelayMs = 400;

// The card picture, or a plain card of the same size when the file is not there.
ObjectPtr cardPicture(MenuVisit& v, engine::Group* parent, const std::string& file, BaseDir dir) {
  auto& display = v.ctx.rt.display;
  if (auto pic = display.newImageRect(parent, file, dir, Deck::kPictureWidth, Deck::kPictureHeight)) return pic;
  auto blank = display.newRoundedRect(parent, 0, 0, Deck::kPictureWidth, Deck::kPictureHeight, 12);
  blank->fill = engine::Paint::gradient({0.36f, 0.55f, 0.82f, 1}, {0.16f, 0.27f, 0.52f, 1});
  blank->strokeWidth = 6;
  blank->strokeColor = {1, 1, 1, 0.8f};
  blank->name = "missingCover";
  return blank;
}

}  // namespace

CardImages buildCardImages(MenuVisit& v, const std::string& file, bool special) {
  auto& display = v.ctx.rt.display;
  BaseDir dir = special ? BaseDir::Resource : BaseDir::Documents;
  CardImages out;
  // Made without a parent; buildCard inserts it into the card's group, at its place among the
  // layers.
  out.plain = cardPicture(v, nullptr, file, dir);
  out.plain->xScale = v.thumbScaleX;
  out.plain->yScale = v.thumbScaleY;
  out.masked = display.newGroup();
  cardPicture(v, out.masked.get(), file, dir);
  display.newImageRect(out.masked.get(), "thumbnailInactiveMask.png", BaseDir::Resource, Deck::kPictureWidth,
                       Deck::kPictureHeight);
  out.masked->xScale = v.thumbScaleX;
  out.masked->yScale = v.thumbScaleY;
  // Left unscaled here, unlike the other two: buildCard sets its scale, with a negative y to
  // mirror it.
  out.reflection = display.newGroup();
  cardPicture(v, out.reflection.get(), file, dir);
  return out;
}

// Works in two passes: the first loads the records into the visit, the second lists the
// catalogue's stories with pointers to them. Without a usable catalogue the input keeps no
// stories, and the deck comes out empty.
void Deck::readRecords(DeckInput& input) {
  const Table& library = v_.state.zorpiLibrary;
  if (!library.is_object() || !library.contains("storiesFiles") || !library["storiesFiles"].is_object()) {
    engine::logLine("main menu: no story catalogue; the Spring has no cards");
    return;
  }
  for (auto it = library["storiesFiles"].begin(); it != library["storiesFiles"].end(); ++it) {
    const std::string id = it.key();
    const std::string base = it->is_string() ? it->get<std::string>() : "";
    std::optional<Table> record;
    // The value becomes a file name, so isStoryId has to accept it first. A refused value, or a
    // file that holds no object, adds nothing to storyRecords.
    if (isStoryId(base)) record = loadTable(v_.ctx, base + ".conf");
    if (record && record->is_object()) v_.storyRecords[id] = std::move(*record);
  }
  // Pointers only once the map has stopped growing.
  for (auto it = library["storiesFiles"].begin(); it != library["storiesFiles"].end(); ++it) {
    auto found = v_.storyRecords.find(it.key());
    // A story without a record still goes in, as null, so that planDeck can log it and keep its
    // turn in the order.
    input.stories.emplace_back(it.key(), found == v_.storyRecords.end() ? nullptr : &found->second);
  }
}

void Deck::build() {
  const Table& profile = *v_.menuProfile;
  DeckInput input;
  readRecords(input);
  auto book = profile.find("activeStories");
  // This and the record pointers refer into the profile and storyRecords without copying, so
  // neither may change until planDeck has returned.
  input.activeStories = book != profile.end() ? &*book : nullptr;
  input.now = v_.now();
  input.interfaceLang = v_.state.interfaceLang;
  input.zorpiLang = v_.state.zorpiLang;
  input.startedStories = startedStoryCount(profile);
  input.welcomeStagesDone = welcomeStagesDone(profile);
  std::vector<CardPlan> plans = planDeck(input, *v_.ctx.random);
  cards_.clear();
  cards_.reserve(plans.size());
  for (auto& plan : plans) {
    Card card;
    // The plan moves in before buildCard runs, because buildCard reads everything about the card
    // from it.
    card.plan = std::move(plan);
    buildCard(card);
    cards_.push_back(std::move(card));
  }
}

void Deck::buildCard(Card& c) {
  auto& display = v_.ctx.rt.display;
  c.texts = cardTexts(c.plan.titles, c.plan.descriptions, v_.state.zorpiLang);
  CardImages images = buildCardImages(v_, c.plan.picture, c.plan.pictureDir == BaseDir::Resource);
  const double cw = kPictureWidth * v_.thumbScaleX, ch = kPictureHeight * v_.thumbScaleY;
  c.group = display.newGroup();
  c.group->name = "card:" + c.plan.storyId;
  // The reflection hangs upside down right under the card, faded.
  c.reflection = images.reflection;
  c.reflection->xScale = v_.thumbScaleX;
  c.reflection->yScale = -v_.thumbScaleY;
  // With centred pictures, one scaled card height between the centres makes the two edges meet: at
  // a thumbScaleY of 0.4 that is 215 * 0.4 = 86.
  c.reflection->y = kPictureHeight * v_.thumbScaleY;
  c.reflection->alpha = 0.3;
  c.group->insert(c.reflection);
  // Darkens the reflection towards the floor.
  auto shade = display.newRect(c.group.get(), -0.6 * cw, -0.5 * ch, 1.2 * cw, 2 * ch);
  // Anchored at its top left corner, the shade runs from the card's top edge at -0.5 ch to the
  // reflection's lower edge at 1.5 ch. The pictures inserted after it lie over its upper half.
  shade->anchorX = shade->anchorY = 0;
  shade->fill = engine::Paint::gradient({0, 0, 0, 0}, {0, 0, 0, 1}, "down");
  c.gradient = shade;
  c.plain = images.plain;
  c.plain->isVisible = false;
  // onThumbTouch and openCardStory read these three when this picture is the thumb. Without the
  // "roulette" context, a touch outside any focus would toggle the Book.
  c.plain->props["storyId"] = c.plan.storyId;
  c.plain->props["surprise"] = c.plan.surprise;
  c.plain->props["thumbContext"] = std::string("roulette");
  c.group->insert(c.plain);
  c.masked = images.masked;
  c.group->insert(c.masked);
  c.group->props["storyId"] = c.plan.storyId;
  c.group->props["tit"] = c.texts.title;
  c.group->props["des"] = c.texts.description;
  // Measured once the layers are in, so that the original size takes in more than the picture
  // alone.
  engine::Bounds b = c.group->contentBounds();
  c.group->props["origWidth"] = b.width();
  c.group->props["origHeight"] = b.height();
}

bool onThumbTouch(MenuVisit& v, const ObjectPtr& thumb, const engine::TouchEvent& e) {
  if (!thumb) return false;
  if (!v.springInFocus() && !v.bookInFocus()) {
    // A Spring card belongs to the small Spring, which a touch zooms in.
    if (thumb->propOr<std::string>("thumbContext", "") == "roulette") return false;
    return toggleBookFocus(v, e.phase);
  }
  ButtonKit& buttons = v.ctx.ui->buttons;
  // While waitingForTransition is set, each phase ends here, a release included, so a tap during a
  // transition opens nothing.
  if (e.phase == "began" || e.phase == "press" || v.state.waitingForTransition) {
    buttons.animatePress(thumb);
    return true;
  }
  if (e.phase != "ended" && e.phase != "release") return true;
  buttons.animateRelease(thumb);
  if (thumb->propOr<std::string>("thumbType", "") == "filmStar") {
    if (v.hooks.openFilmStarRing) v.hooks.openFilmStarRing(thumb);
    return true;
  }
  // The focus is tested again when the delay ends: a view left meanwhile opens nothing.
  std::weak_ptr<engine::DisplayObject> weak = thumb;
  // The thumb may be destroyed during the 400 ms, and the weak pointer then makes the timer do
  // nothing. The phase is given as "ended" because openCardStory refuses the "release" that is
  // accepted above.
  v.timer(kOpenDelayMs, [&v, weak] {
    if (auto t = weak.lock()) openCardStory(v, t, "ended");
  });
  return true;
}

bool openCardStory(MenuVisit& v, const ObjectPtr& thumb, const std::string& phase) {
  if (!thumb || phase != "ended" || !(v.springInFocus() || v.bookInFocus())) return false;
  GlobalState& s = v.state;
  // Null for a thumb that carries no surprise, which then goes straight on to its story.
  const CardSurprise* surprise = thumb->prop<CardSurprise>("surprise");
  // Each surprise pays once; the next tap on its card goes on.
  if (surprise && surprise->surpriseType != "none" && !thumb->propOr<bool>("surprisePaid", false)) {
    v.showMessage(v.text(surpriseMessageKey(surprise->surpriseType)), "flying");
    addToBalances(*v.menuProfile, surprise->fantasyPoints, surprise->magicInkPoints);
    s.updatedScore = true;
    s.fantasyDelta = surprise->fantasyPoints;
    s.magicInkDelta = surprise->magicInkPoints;
    v.playSound("surprise");
    v.saveProfile();
    // The mark sits on the thumb and not in the profile, so it lasts only as long as this card; a
    // rebuilt deck draws its surprises anew.
    thumb->props["surprisePaid"] = true;
    return true;
  }
  const std::string id = thumb->propOr<std::string>("storyId", "");
  // A surprise card has no story behind it, so this test comes before the record lookup. Its first
  // tap pays, and the next one lands here.
  if (id == kSurpriseCardId) {
    rebuildThroughLoading(v);
    return true;
  }
  auto record = v.storyRecords.find(id);
  if (record == v.storyRecords.end()) {
    engine::logLine("main menu: story " + id + " has no record to open");
    return true;
  }
  v.ctx.ui->avatars.viewStory(record->second, thumb, *v.menuProfile);
  return true;
}

}  // namespace zorpi
