/*
 * Builds the Spring's wheel, caption box and start button, and drives them from a SpringModel.
 * Each frame runs the model, copies its poses onto the card groups and acts on the outcome: a
 * stopped spin writes the front card, a resting wheel shows that card's gold icon. Inside the
 * model's steps, onFrontChange() renews drawing order, caption and icon. Once reveal() has
 * finished and set isActive, the next completed swipe launches the spin; onWritten() then ends
 * swiping and scatters the other cards.
 */
#include "menu/spring_view.hpp"

#include <cmath>

#include "menu/focus_views.hpp"
#include "menu/great_book.hpp"
#include "menu/menu_visit.hpp"
#include "services/random_source.hpp"
#include "state/app_context.hpp"
#include "state/global_state.hpp"
#include "ui/display_util.hpp"
#include "ui/ui_services.hpp"

namespace zorpi {

using engine::ObjectPtr;
using engine::TweenParams;

namespace {
constexpr double kWheelPressScale = 0.9;
}

// The order matters: the group is the parent of the rest, and the caption box asks for the front
// card, which exists only after buildWheel() has made the model.
void Spring::build() {
  auto& display = v_.ctx.rt.display;
  v_.springGroup = display.newGroup(&v_.view());
  v_.springGroup->name = "rouletteMenuGroup";
  buildWheel();
  buildCaptionBox();
  buildStartButton();
}

void Spring::buildWheel() {
  auto& display = v_.ctx.rt.display;
  auto& area = v_.ctx.rt.area;
  wheel = display.newGroup(v_.springGroup.get());
  wheel->name = "rouletteWheel";
  // The poses' x values are offsets around 0, so the wheel's own x puts the circle in the middle
  // of the screen.
  wheel->x = area.screenLeft() + area.screenWidth() / 2;
  auto& cards = deck_.cards();
  const int n = static_cast<int>(cards.size());
  RouletteGeometry geometry = RouletteGeometry::forCards(n, area.screenWidth());
  // A child who never started a story meets the Spring standing still, the
  // first card in front; later the cards start anywhere and drift.
  int first = v_.everStarted() ? v_.ctx.random->range(1, 360) : 360;
  std::vector<double> counters;
  // One counter per deck card, in deck order, so that a model number is also an index into
  // deck_.cards(). The rest of the class relies on this.
  for (int i = 0; i < n; ++i) counters.push_back(startCounter(i, first, geometry.sectionSize));
  SpringScreen screen{area.screenHeight(), area.screenTop(), v_.state.h};
  model_ = std::make_unique<SpringModel>(geometry, screen, std::move(counters));
  SpringMotion& m = model_->motion;
  m.idleDrift = v_.everStarted();
  m.lastTickTime = v_.ctx.rt.clock.ms();
  // Set before the first order() below, which reports the first front card; set later, that card
  // would get no gold icon and the cards no drawing order.
  model_->onFrontChange = [this](int front) { onFrontChange(front); };
  for (auto& c : cards) wheel->insert(c.group);
  // Poses must exist before order() sorts by them.
  model_->place(v_.springInFocus());
  syncCards();
  model_->order();
  swipeListener_ = v_.scope().onTouch(wheel, [this](engine::TouchEvent& e) { return onSwipe(e); });
}

void Spring::buildCaptionBox() {
  auto& display = v_.ctx.rt.display;
  const double w = v_.state.w, h = v_.state.h;
  captionBox = display.newGroup(v_.springGroup.get());
  captionBox->name = "captionBox";
  captionBox->x = w / 2;
  captionBox->y = 0.85 * h;
  auto box = display.newRoundedRect(captionBox.get(), 0, 0, 0.8 * w, 0.25 * h, 12);
  box->fill = engine::Paint::solid({0, 0, 0, 1});
  box->strokeWidth = 12;
  box->strokeColor = {100 / 255.f, 100 / 255.f, 100 / 255.f, 100 / 255.f};
  // The front change reported during buildWheel() came before this box existed, so the first
  // caption is written here.
  if (Deck::Card* front = frontCard()) replaceCaption(*front);
}

void Spring::buildStartButton() {
  // Without a card there is nothing to start, and nothing is charged.
  if (!hasCards()) return;
  auto& area = v_.ctx.rt.area;
  engine::ButtonOptions o;
  o.id = "startButton";
  o.defaultFile = "start-button.png";
  o.overFile = "start-button-pressed.png";
  o.width = 0.2 * v_.state.w;
  o.height = 0.2 * v_.state.h;
  o.x = area.screenRight() - 0.6 * o.width;
  o.y = area.screenBottom() - o.height;
  o.animate = false;  // the button convention's animation, below
  o.onEvent = v_.scope().guard([this](engine::ButtonEvent& e) { onStartButton(e); });
  startButton = engine::WidgetButton::create(v_.ctx.rt, v_.springGroup.get(), std::move(o));
  // The action travels on the button itself, since confirmActionPrice() is handed just the object
  // and the menu actions.
  auto params = std::make_shared<ConfirmParams>();
  params->fields = {{"action", "activateRoulette"}, {"context", "roulette"}};
  startButton->props["zorpiParams"] = params;
}

// Null without a model or without cards. The pointer leads into the deck's own list, so don't keep
// it across a change of that list.
Deck::Card* Spring::frontCard() {
  if (!model_) return nullptr;
  int f = model_->front();
  return f < 0 ? nullptr : &deck_.cards()[static_cast<size_t>(f)];
}

void Spring::enter() {
  if (!model_) return;
  model_->buildPositions();
  // A fresh model has a force of 0.1, so this step moves the cards once even when the Spring does
  // not drift.
  model_->step(v_.springInFocus());
  syncCards();
}

// The model's poses run ahead of the groups until this copies them, so it follows each place(),
// step() or frame() call. The deck must hold at least as many cards as the model.
void Spring::syncCards() {
  auto& cards = deck_.cards();
  for (int i = 0; i < model_->cardCount(); ++i) {
    const CardPose& p = model_->card(i).pose;
    engine::Group& g = *cards[static_cast<size_t>(i)].group;
    g.x = p.x;
    g.y = p.y;
    g.xScale = g.yScale = p.scale;
  }
}

// Runs inside a model step, before syncCards(): poses read from the model are new, while the
// groups still stand at their old places. One tick can make up to 20 steps and so call this more
// than once.
void Spring::onFrontChange(int front) {
  auto& cards = deck_.cards();
  const bool inFocus = v_.springInFocus();
  // Front card drawn last; cards behind the circle are hidden while it fills the screen.
  for (int i : model_->depthOrder()) {
    Deck::Card& c = cards[static_cast<size_t>(i)];
    // depthOrder() goes from back to front, so each call puts a card over the ones before it.
    c.group->toFront();
    c.group->isVisible = !(inFocus && model_->card(i).pose.behind);
  }
  Deck::Card& now = cards[static_cast<size_t>(front)];
  replaceCaption(now);
  // The old icon goes before a new one is built, because iconCard_ remembers a single card.
  if (iconCard_ >= 0) removeIcons(cards[static_cast<size_t>(iconCard_)]);
  // Once the Spring has written a story, no other card can be bought unseen.
  if (!now.plan.isSurpriseCard() && !written_) buildGoldIcon(now);
  if (model_->motion.isImpulsed) v_.playSound("tick");
}

void Spring::replaceCaption(const Deck::Card& card) {
  if (!captionBox) return;
  auto& display = v_.ctx.rt.display;
  const double w = v_.state.w, h = v_.state.h;
  if (title_) title_->removeSelf();
  if (description_) description_->removeSelf();
  // Rounded to a whole size, halves upward: a scale of 0.83 gives 33.2, so 33, and the description
  // gets 0.8 of that, 26.4.
  double size = std::floor(40 * v_.thumbScaleY + 0.5);
  title_ =
      display.newText(captionBox.get(), card.texts.title, 0, -0.08 * h, v_.menuState.fontName, size, 0, 0, "center");
  title_->fill = engine::Paint::solid({1, 1, 1, 1});
  description_ = display.newText(captionBox.get(), card.texts.description, 0, 0.02 * h, v_.menuState.fontName,
                                 0.8 * size, 0.75 * w, 0, "center");
  description_->fill = engine::Paint::solid({1, 1, 1, 1});
}

void Spring::buildGoldIcon(Deck::Card& card) {
  auto& display = v_.ctx.rt.display;
  // As a child of the card's group, the icon moves and scales with the card.
  auto icon = display.newImage(card.group.get(), "addToBookIconPrice100.png", engine::BaseDir::Resource);
  // Without the picture the card simply has no icon; frame() checks for that before showing it.
  if (!icon) return;
  const double sx = v_.thumbScaleX;
  icon->x = Deck::kPictureWidth * 0.5 * 0.8 * sx - 0.1 * icon->width;
  icon->y = -Deck::kPictureHeight * 0.5 * 0.9 * sx + 0.4 * icon->height;
  icon->xScale = icon->yScale = 0.5 * sx;
  // Hidden until frame() finds the wheel at rest, so it cannot be seen on a card that is still
  // passing.
  icon->isVisible = false;
  icon->name = "addToBookIconGold";
  auto params = std::make_shared<ConfirmParams>();
  params->fields = {{"type", "gold"},
                    {"action", "makePersonalizable"},
                    {"context", "roulette"},
                    {"thumbWidth", 300},
                    {"thumbHeight", 215},
                    {"thumbScale", sx},
                    {"storyId", card.plan.storyId}};
  icon->props["zorpiParams"] = params;
  // The handler holds the visit, not the Spring, so the visit must outlive the button.
  MenuVisit& v = v_;
  v_.ctx.ui->buttons.makeButton(icon, v_.scope().guard([&v](const ObjectPtr& o, const engine::TouchEvent&) {
    v.ctx.ui->prices.confirmActionPrice(o, v.menuActions);
  }));
  card.goldIcon = icon;
  // Pointer distance gives the index, so `card` must be an element of deck_.cards(), never a copy.
  iconCard_ = static_cast<int>(&card - deck_.cards().data());
}

// May be called for a card without an icon. iconCard_ is cleared only if it names this card, so
// another card's icon stays on record.
void Spring::removeIcons(Deck::Card& card) {
  if (card.goldIcon) {
    card.goldIcon->removeAllListeners();
    card.goldIcon->removeSelf();
    card.goldIcon.reset();
  }
  if (iconCard_ == static_cast<int>(&card - deck_.cards().data())) iconCard_ = -1;
}

void Spring::frame() {
  if (!model_) return;
  SpringModel::FrameOutcome out = model_->frame(v_.ctx.rt.clock.ms(), v_.springInFocus(), v_.everStarted());
  syncCards();
  // Asked for after the model's frame, since its steps may have brought another card to the front.
  Deck::Card* front = frontCard();
  // `stopped` is true for a single frame, because the model clears isActive with it, so one spin
  // asks for one story.
  if (out.stopped && front) addToBook(v_, "tempWrite", front->plan.storyId, "roulette");
  if (out.atRest && front && front->goldIcon) front->goldIcon->isVisible = true;
}

bool Spring::onSwipe(const engine::TouchEvent& e) {
  // Beside the focus the touch goes on to the Spring's group, which zooms in.
  if (!v_.springInFocus() && !touching_) return false;
  auto& input = v_.ctx.rt.input;
  if (e.phase == "began") {
    touching_ = true;
    // Kept so that both release and cancel give back the exact scale, whatever it was at
    // touch-down.
    wheelScale_ = wheel->xScale;
    wheel->xScale = wheel->yScale = wheelScale_ * kWheelPressScale;
    touchX_ = e.x;
    // Directs the rest of this touch to the wheel even when the finger leaves it; the matching
    // call with nullptr below must run on release and on cancel.
    input.setFocus(wheel.get(), e.id);
    return true;
  }
  // A touch whose start was not taken here is swallowed without moving the wheel.
  if (!touching_) return true;
  if (e.phase == "moved") {
    // The distance is measured from the touch-down, not from the last move, so dragging back past
    // the start turns the direction round.
    model_->swipeMoved(e.x - touchX_, v_.ctx.rt.clock.ms());
    return true;
  }
  if (e.phase != "ended" && e.phase != "cancelled") return true;
  touching_ = false;
  wheel->xScale = wheel->yScale = wheelScale_;
  input.setFocus(nullptr, e.id);
  // A cancelled touch never reaches swipeEnded(): it launches nothing and leaves an idle drift
  // running.
  if (e.phase == "cancelled") return true;
  // A draw of 800 gives 0.8 and 1200 gives 1.2. Before the start the model ignores the factor, so
  // no random number is used up.
  double factor = model_->motion.isActive ? v_.ctx.random->range(800, 1200) / 1000.0 : 1;
  if (model_->swipeEnded(factor, v_.everStarted())) {
    // One launch a visit: the wheel takes no more swipes.
    v_.scope().removeObjectListener(wheel, swipeListener_);
    // Zero means no listener; onWritten() tests it so as not to remove the same one twice.
    swipeListener_ = 0;
  }
  return true;
}

void Spring::onStartButton(const engine::ButtonEvent& e) {
  ButtonKit& buttons = v_.ctx.ui->buttons;
  ObjectPtr self = startButton;
  const bool pressOnly = e.phase == "began" || e.phase == "press" || e.phase == "moved";
  // Out of focus, or once started, even a release gets only the press animation and goes no
  // further.
  if (pressOnly || !v_.springInFocus() || model_->motion.isActive) {
    buttons.animatePress(self);
    return;
  }
  buttons.animateRelease(self);
  if (e.phase != "ended") return;  // released off the button
  v_.timer(kStartDelayMs, [this] {
    // Only a Spring still in focus and not yet started is started.
    if (!v_.springInFocus() || model_->motion.isActive) return;
    v_.ctx.ui->prices.confirmActionPrice(startButton, v_.menuActions);
  });
}

void Spring::reveal() {
  if (startButton) startButton->isVisible = false;
  if (v_.backButton) v_.backButton->isVisible = false;
  // Tells exit() that a "waiting" status may be this method's own.
  revealing_ = true;
  for (auto& c : deck_.cards()) {
    // The plain picture must be visible before its mask slides off it.
    c.plain->isVisible = true;
    // No message or tour may show while the masks slide away.
    v_.state.messageStatus = "waiting";
    // The mask moves by its own drawn height: 200 high at a yScale of 0.5 slides down by 100.
    double drop = ownHeight(*c.masked) * c.masked->yScale;
    TweenParams slide;
    slide.time = kRevealSlideMs;
    slide.delta = true;
    slide.props = {{"y", drop}};
    // A weak pointer, so the tween's callback does not keep a removed mask alive and does nothing
    // if it is gone.
    std::weak_ptr<engine::Group> weak = c.masked;
    slide.onComplete = [weak, drop](engine::DisplayObject*) {
      if (auto m = weak.lock()) {
        m->isVisible = false;
        // Once hidden, the mask goes back to its old y, so that showing it again would find it in
        // place.
        m->y -= drop;
      }
    };
    v_.tween(c.masked, slide);
  }
  v_.timer(kRevealMs, [this] {
    revealing_ = false;
    v_.state.messageStatus = "cancel";
    // A tap beside the wheel no longer leaves the Spring.
    setSpringGroupTouch(v_, false);
    // Set only when the reveal is over; until then a swipe still counts as a free turn and cannot
    // launch the spin.
    model_->motion.isActive = true;
    // Front changes during the spin may build new icons, but these stay hidden, as the model is
    // not at rest while isActive or isImpulsed is set.
    if (Deck::Card* front = frontCard()) removeIcons(*front);
    if (startedStoryCount(*v_.menuProfile) < 4) {
      MessageOptions o;
      o.displayTime = 1500;
      o.hideTime = 1000;
      v_.showMessage(v_.text("rouletteInstructions"), "showAndHide", o);
    }
  });
}

void Spring::onWritten() {
  Deck::Card* front = frontCard();
  if (!front) return;
  // The story's touch listener is added once, even if this method runs again.
  if (!armed_) {
    armed_ = true;
    ObjectPtr plain = front->plain;
    MenuVisit& v = v_;
    // The listener sits on this very object; a strong pointer inside it could keep the object
    // alive.
    std::weak_ptr<engine::DisplayObject> weak = plain;
    v_.scope().onTouch(plain, [&v, weak](engine::TouchEvent& e) {
      auto p = weak.lock();
      return p ? onThumbTouch(v, p, e) : false;
    });
  }
  // No more swipes in this visit, whichever way the story was written.
  if (swipeListener_) {
    v_.scope().removeObjectListener(wheel, swipeListener_);
    swipeListener_ = 0;
  }
  v_.state.storyId = front->plan.storyId;
  // Also stops the model from reporting `stopped` later, which would write a second story.
  model_->motion.storyWritten = true;
  // From here on onFrontChange() builds no gold icon.
  written_ = true;
  flyAway(model_->front());
  // Set directly, because a story written without reveal() would leave its card masked.
  front->masked->isVisible = false;
  front->plain->isVisible = true;
  removeIcons(*front);
}

void Spring::flyAway(int front) {
  auto& area = v_.ctx.rt.area;
  RandomSource& random = *v_.ctx.random;
  auto& cards = deck_.cards();
  for (int i = 0; i < static_cast<int>(cards.size()); ++i) {
    if (i == front) continue;
    Deck::Card& c = cards[static_cast<size_t>(i)];
    // One sign serves both axes, so a card heads for positive x and y or for negative x and y.
    // Each layer draws its own distances, so the layers of one card drift apart.
    double s = random.uniform() < 0.5 ? -1 : 1;
    for (const ObjectPtr& layer : {ObjectPtr(c.reflection), c.gradient, c.plain, ObjectPtr(c.masked)}) {
      TweenParams away;
      away.time = kFlyAwayMs;
      double ux = random.uniform(), uy = random.uniform();
      away.props = {{"alpha", 0}, {"x", s * area.screenWidth() * ux}, {"y", s * area.screenHeight() * uy}};
      v_.tween(layer, away);
    }
  }
}

void Spring::exit() {
  // Later frames may still move the cards, but no front change is reported, so caption, icons and
  // drawing order stay as they are.
  if (model_) model_->stopListening();
  // The reveal's own "waiting" must not outlive the menu.
  if (revealing_ && v_.state.messageStatus == "waiting") v_.state.messageStatus = "cancel";
  revealing_ = false;
}

// Gives an empty value without a model. A card's counter is normally one step ahead of its x, y
// and scale, since a move poses before it advances.
nlohmann::ordered_json Spring::dump() const {
  nlohmann::ordered_json j;
  if (!model_) return j;
  const SpringMotion& m = model_->motion;
  j["cardCount"] = model_->cardCount();
  j["sectionSize"] = model_->geometry().sectionSize;
  j["radius"] = model_->geometry().r;
  j["rouletteForce"] = m.force;
  j["rouletteDirection"] = m.direction;
  j["idleDrift"] = m.idleDrift;
  j["rouletteStoryWritten"] = m.storyWritten;
  j["steps"] = model_->stepsMade();
  j["startButton"] = startButton ? (startButton->isVisible ? "shown" : "hidden") : "none";
  // The cards around the circle, the front card last.
  auto list = nlohmann::ordered_json::array();
  const int n = model_->cardCount(), f = model_->front();
  for (int k = 1; k <= n; ++k) {
    // With 5 cards and card 2 in front this gives 3, 4, 0, 1, 2. Without cards the loop does not
    // run, so there is no division by zero.
    int i = (f + k) % n;
    const Deck::Card& c = deck_.cards()[static_cast<size_t>(i)];
    const SpringModel::Card& mc = model_->card(i);
    list.push_back({{"storyId", c.plan.storyId},
                    {"title", c.texts.title},
                    {"counter", mc.counter},
                    {"x", mc.pose.x},
                    {"y", mc.pose.y},
                    {"scale", mc.pose.scale},
                    {"visible", c.group->isVisible},
                    {"surpriseType", c.plan.surprise.surpriseType},
                    {"fantasyPoints", c.plan.surprise.fantasyPoints},
                    {"magicInkPoints", c.plan.surprise.magicInkPoints},
                    {"goldIcon", c.goldIcon ? (c.goldIcon->isVisible ? "shown" : "hidden") : "none"}});
  }
  j["cards"] = list;
  return j;
}

}  // namespace zorpi
