#pragma once
#include <string>
#include <vector>

#include "engine/display/display_object.hpp"
#include "engine/display/group.hpp"
#include "engine/input/events.hpp"
#include "menu/deck_model.hpp"

namespace zorpi {

class MenuVisit;

// The three copies of a card picture: the plain one (hidden until the Spring
// is started), the one under the inactive mask, and the mirrored reflection.
struct CardImages {
  engine::ObjectPtr plain;
  engine::GroupPtr masked, reflection;
};
// `special`: the picture comes from the resource directory (a surprise card),
// else from the documents directory. A picture that is not there shows a
// plain card instead, so that a story with a missing cover still has a card.
CardImages buildCardImages(MenuVisit& visit, const std::string& file, bool special);

// The cards of the Spring, one per plan of the deck, in build order (their
// order around the circle). The story records of the whole catalogue are read
// here, whether or not a story becomes a card.
class Deck {
 public:
  struct Card {
    CardPlan plan;
    CardTexts texts;
    engine::GroupPtr group;  // layers: reflection, gradient, plain, masked
    engine::ObjectPtr plain;
    engine::GroupPtr masked, reflection;
    engine::ObjectPtr gradient;
    engine::ObjectPtr goldIcon;  // the add-to-book icon while it is the front story card
  };

  explicit Deck(MenuVisit& visit) : v_(visit) {}
  void build();
  std::vector<Card>& cards() { return cards_; }
  const std::vector<Card>& cards() const { return cards_; }

  // Card sizes, unscaled (the picture) and as built.
  static constexpr double kPictureWidth = 300, kPictureHeight = 215;

 private:
  void readRecords(DeckInput& input);
  void buildCard(Card& card);

  MenuVisit& v_;
  std::vector<Card> cards_;
};

// Touches on a story thumb: a Spring card once it is armed, or a Great Book
// thumb. While no view is in focus a Book thumb opens the Book and a Spring
// card leaves the touch to the Spring; in focus a released tap opens the
// story 400 ms later.
bool onThumbTouch(MenuVisit& visit, const engine::ObjectPtr& thumb, const engine::TouchEvent& e);
// A released tap ("ended") on a thumb while a view is in focus: a surprise
// not yet paid pays and stops there; else a story opens through the loading
// scene, and a surprise card has the menu built afresh.
bool openCardStory(MenuVisit& visit, const engine::ObjectPtr& thumb, const std::string& phase);

}  // namespace zorpi
