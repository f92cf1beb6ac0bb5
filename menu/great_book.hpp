#pragma once
#include <string>

#include "ui/confirm_protocol.hpp"

namespace zorpi {

class MenuVisit;

// The Great Book's group ("topBookGroup") as the frame moves it: the book
// picture stretched to the visible screen and centred on the group's origin,
// at rest in the lower right corner; a touch on it zooms the Book in. The
// Book's pages, thumbs, feather and arrows join it in the Great Book's part.
void buildGreatBook(MenuVisit& visit);

// Writes a story into the Great Book: from the Spring (context "roulette")
// first the Spring's side of the write, then the entry (a rental of 80000 s,
// a film-star or a permanent story) with security.lastTime, saved at once.
// A surprise card stores nothing.
void addToBook(MenuVisit& visit, const std::string& action, const std::string& storyId, const std::string& context);
void addToBook(MenuVisit& visit, const ConfirmParams& params);

}  // namespace zorpi
