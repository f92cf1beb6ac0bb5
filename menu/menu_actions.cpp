/*
 * Carries out what a confirmed question asks for. buildMenuActions fills the table that the
 * confirm side calls into; spendPoints takes the price from the shared state, saves the profile
 * and then runs the action named in the parameters, which may end in addToBook or in the Spring's
 * reveal.
 */
#include "menu/menu_actions.hpp"

#include "menu/deck_model.hpp"
#include "menu/great_book.hpp"
#include "menu/menu_visit.hpp"
#include "menu/spring_view.hpp"
#include "state/app_context.hpp"
#include "state/global_state.hpp"
#include "ui/ui_services.hpp"

namespace zorpi {

using engine::Table;

namespace {
// A missing or non-numeric entry counts as 0.
double numberAt(const Table& t, const char* key) {
  auto it = t.find(key);
  return it != t.end() && it->is_number() ? it->get<double>() : 0;
}
void nothing(ConfirmParams&) {}
}  // namespace

void addToBalances(Table& profile, double fantasy, double magicInk) {
  if (!profile.is_object()) profile = Table::object();
  Table& points = profile["score"]["points"];
  if (!points.is_object()) points = Table::object();
  // With fantasy at 50 and no magicInk entry, amounts of -20 and 0 leave 30 and 0.
  points["fantasy"] = numberAt(points, "fantasy") + fantasy;
  points["magicInk"] = numberAt(points, "magicInk") + magicInk;
}

void spendPoints(MenuVisit& v, ConfirmParams& params) {
  GlobalState& s = v.state;
  addToBalances(*v.menuProfile, -s.lastFantasyPrice, -s.lastMagicInkPrice);
  // The counters count down from the old balances.
  s.updatedScore = true;
  // The price must be read before it is zeroed: a price of 20 gives a delta of -20. With both
  // prices at 0, a repeated call takes nothing.
  s.fantasyDelta = -s.lastFantasyPrice;
  s.magicInkDelta = -s.lastMagicInkPrice;
  s.lastFantasyPrice = 0;
  s.lastMagicInkPrice = 0;
  v.saveProfile();
  const std::string action = params.text("action");
  if (action == "tempWrite" || action == "permanentWrite" || action == "makePersonalizable") {
    if (v.spring && v.spring->startButton) v.spring->startButton->isVisible = false;
    if (v.backButton) v.backButton->isVisible = false;
    addToBook(v, params);
    if (auto icon = params.objects.find("priceIcon"); icon != params.objects.end() && icon->second)
      icon->second->isVisible = false;
    // Counted after the write; the hint appears from the fourth started story on.
    if (startedStoryCount(*v.menuProfile) > 3) v.showMessage(v.text("rouletteTouchToRead"), "flying");
  } else if (action == "activateRoulette") {
    if (v.spring) v.spring->reveal();
  } else if (action == "noWaitForFantasy") {
    // The last award now lies in the distant past.
    (*v.menuProfile)["historyData"]["001"]["stats"]["lastStartRewardTime"] = 1;
    if (v.hooks.checkDailyAward) v.hooks.checkDailyAward();
  }
}

// Each confirm action captures the visit by reference, so a new one needs scope.guard too.
std::shared_ptr<ActionsTable> buildMenuActions(MenuVisit& v) {
  auto table = std::make_shared<ActionsTable>();
  engine::SceneScope& scope = v.scope();
  table->confirmActions["spendPoints"] = scope.guard([&v](ConfirmParams& p) { spendPoints(v, p); });
  table->confirmActions["socialShare"] =
      scope.guard([&v](ConfirmParams& p) { v.ctx.ui->share.confirmActionsSocialShare(&p); });
  table->confirmActions["backToMenu"] = scope.guard([&v](ConfirmParams&) {
    engine::GotoOptions go;
    go.effect = "crossFade";
    go.time = 500;
    v.ctx.rt.scenes.gotoScene("zorpiMainMenu", go);
  });
  for (const char* mode : {"spendPoints", "socialShare", "backToMenu"}) table->cancelActions[mode] = nothing;
  return table;
}

}  // namespace zorpi
