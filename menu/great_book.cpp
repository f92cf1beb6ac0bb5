/*
 * Puts the Great Book's picture on screen and writes stories into the menu's profile. A touch on
 * the group goes to toggleBookFocus through the scene's scope, while both addToBook forms end in
 * the same write and save.
 */
#include "menu/great_book.hpp"

#include "menu/book_entry.hpp"
#include "menu/focus_views.hpp"
#include "menu/menu_visit.hpp"
#include "menu/spring_view.hpp"
#include "state/app_context.hpp"
#include "state/global_state.hpp"

namespace zorpi {

void buildGreatBook(MenuVisit& v) {
  auto& display = v.ctx.rt.display;
  auto& area = v.ctx.rt.area;
  v.bookGroup = display.newGroup(&v.view());
  v.bookGroup->name = "topBookGroup";
  display.newImageRect(v.bookGroup.get(), "libro-de-los-cuentos-color.png", engine::BaseDir::Resource,
                       area.screenWidth(), area.screenHeight());
  // This first pose is provisional: placeViews sets it again after buildBesideSpring has run and
  // the group has been measured.
  ViewPose rest = bookRestPose(v);
  v.bookGroup->x = rest.x;
  v.bookGroup->y = rest.y;
  v.bookGroup->xScale = v.bookGroup->yScale = rest.scale;
  v.scope().onTouch(v.bookGroup, [&v](engine::TouchEvent& e) { return toggleBookFocus(v, e.phase); });
}

void addToBook(MenuVisit& v, const std::string& action, const std::string& storyId, const std::string& context) {
  ConfirmParams params;
  params.fields = {{"action", action}, {"storyId", storyId}, {"context", context}};
  addToBook(v, params);
}

void addToBook(MenuVisit& v, const ConfirmParams& params) {
  const std::string context = params.text("context");
  // The Spring's side also takes its front card's add-to-book icons away.
  if (context == "roulette" && v.spring) v.spring->onWritten();
  // The whole profile is saved only when writeBookEntry reports true; a false result leaves the
  // saved table untouched.
  if (writeBookEntry(*v.menuProfile, params.text("storyId"), params.text("action"), v.now())) v.saveProfile();
}

}  // namespace zorpi
