#pragma once
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/display/group.hpp"
#include "engine/display/text_object.hpp"
#include "engine/input/events.hpp"
#include "engine/widgets/button.hpp"
#include "menu/cards_view.hpp"
#include "menu/spring_model.hpp"

namespace zorpi {

class MenuVisit;

// The Spring on screen: the wheel that holds the cards and takes the swipe,
// the caption box with the front card's title and description, and the start
// button, all in the Spring's group. The motion is the model's; the view
// copies the poses onto the cards once a frame and answers the model's front
// changes (depth order, caption, the gold add-to-book icon, the tick).
class Spring {
 public:
  Spring(MenuVisit& visit, Deck& deck) : v_(visit), deck_(deck) {}

  // Builds into the Spring's group and places the cards at their counters.
  void build();
  // Enter: the positions again at full resolution, one step.
  void enter();
  // The per-frame work (rouletteFrame).
  void frame();
  // The paid start: the masks slide away, then the Spring waits for its spin.
  void reveal();
  // The Spring's side of a Great Book write from the Spring: the front card
  // opens its story when tapped, the others fly away, and the Spring takes no
  // more swipes and offers no gold icon in this visit.
  void onWritten();
  // Exit: no more reordering; a reveal that is still running gives the
  // message status back.
  void exit();

  SpringModel& model() { return *model_; }
  const SpringModel& model() const { return *model_; }
  bool built() const { return bool(model_); }
  bool hasCards() const { return model_ && model_->cardCount() > 0; }
  // The front card, nullptr without cards.
  Deck::Card* frontCard();
  nlohmann::ordered_json dump() const;

  engine::GroupPtr wheel, captionBox;
  std::shared_ptr<engine::WidgetButton> startButton;  // none without a card

  static constexpr double kRevealSlideMs = 800;
  static constexpr double kRevealMs = 1000;
  static constexpr double kFlyAwayMs = 1500;
  static constexpr double kStartDelayMs = 400;

 private:
  void buildWheel();
  void buildCaptionBox();
  void buildStartButton();
  void syncCards();
  void onFrontChange(int front);
  void replaceCaption(const Deck::Card& card);
  void buildGoldIcon(Deck::Card& card);
  void removeIcons(Deck::Card& card);
  bool onSwipe(const engine::TouchEvent& e);
  void onStartButton(const engine::ButtonEvent& e);
  void flyAway(int front);

  MenuVisit& v_;
  Deck& deck_;
  std::unique_ptr<SpringModel> model_;
  int swipeListener_ = 0;
  double touchX_ = 0, wheelScale_ = 1;
  bool touching_ = false;
  int iconCard_ = -1;       // the card that holds the add-to-book icons
  bool armed_ = false;      // the front card opens its story when tapped
  bool written_ = false;    // the Spring wrote a story in this visit
  bool revealing_ = false;  // the reveal holds the message status
  std::shared_ptr<engine::TextObject> title_, description_;
};

}  // namespace zorpi
