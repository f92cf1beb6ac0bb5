/*
 * Turns an action name into a price, checks it against the saved profile's points and starts the
 * step that answers or refuses it. confirmActionPrice drives the flow: the price table gives the
 * amounts, checkEnoughPoints compares them, and the message service shows a shortage notice or a
 * question. A request that goes ahead leaves its prices and status in the shared GlobalState, then
 * registers its parameters with the poller. spendPointsEffect only draws a floating amount and
 * changes no points.
 */
#include "ui/prices.hpp"

#include "engine/io/log.hpp"
#include "services/profile.hpp"
#include "services/saved_tables.hpp"
#include "services/texts.hpp"
#include "state/app_context.hpp"
#include "state/global_state.hpp"
#include "ui/counters.hpp"
#include "ui/message.hpp"

namespace zorpi {

using engine::TweenParams;

// The table is built on the first call and lives until the program ends, so returned references
// stay valid. Each pair is fantasy first, then magic ink.
const std::map<std::string, PricePair>& pointPrices() {
  static const std::map<std::string, PricePair> table = {
      {"activateRoulette", {100, 0}},           {"permanentSelectedWrite", {0, 100}},
      {"permanentUnselectedWrite", {200, 100}}, {"permanentWrite", {0, 100}},
      {"unselectedTempWrite", {200, 0}},        {"createProfile", {0, 500}},
      {"watchPersonalizedStory", {10, 10}},     {"noWaitForFantasy", {0, 30}},
      {"makePersonalizable", {0, 100}},         {"fastNewWrite", {0, 100}},
  };
  return table;
}

std::optional<ActionPrice> actionPrice(const std::string& action) {
  const auto& p = pointPrices();
  if (action == "tempWrite") return ActionPrice{p.at("unselectedTempWrite"), "tempWriteQuestion"};
  // This price mixes two rows: fantasy 0 from permanentWrite and magic ink 100 from
  // permanentUnselectedWrite. The latter's 200 fantasy plays no part here.
  if (action == "permanentWrite")
    return ActionPrice{{p.at("permanentWrite").fantasy, p.at("permanentUnselectedWrite").magicInk},
                       "permanentWriteQuestion"};
  if (action == "makePersonalizable") return ActionPrice{p.at("makePersonalizable"), "makePersonalizableQuestion"};
  if (action == "activateRoulette") return ActionPrice{p.at("activateRoulette"), ""};
  if (action == "noWaitForFantasy") return ActionPrice{p.at("noWaitForFantasy"), "noWaitForFantasyQuestion"};
  if (action == "fastNewWrite") return ActionPrice{p.at("fastNewWrite"), "fastNewWriteQuestion"};
  return std::nullopt;
}

namespace {
// A missing or wrongly typed level on the path score, points, kind counts as 0 points instead of
// failing.
double pointsOf(const engine::Table& profile, const char* kind) {
  auto score = profile.find("score");
  if (score == profile.end() || !score->is_object()) return 0;
  auto points = score->find("points");
  if (points == score->end() || !points->is_object()) return 0;
  auto v = points->find(kind);
  return v != points->end() && v->is_number() ? v->get<double>() : 0;
}
}  // namespace

std::string PriceService::checkEnoughPoints(double fantasyPrice, double magicInkPrice) {
  auto profile = loadTable(ctx_, kProfilesTable);
  engine::Table empty = engine::Table::object();
  const engine::Table& p = profile ? *profile : empty;
  double fantasy = pointsOf(p, "fantasy"), magicInk = pointsOf(p, "magicInk");
  if (fantasyPrice <= fantasy && magicInkPrice <= magicInk) return "ok";
  // Magic ink is named first when both fall short. For a price of 200 and 100, a profile with 150
  // and 50 gives "magicInk", and one with 150 and 100 gives "fantasy".
  if (magicInkPrice > magicInk) return "magicInk";
  return "fantasy";
}

bool PriceService::confirmActionPrice(const engine::ObjectPtr& object, std::shared_ptr<ActionsTable> actionsTable) {
  if (!object) return true;
  ConfirmParamsPtr params;
  // Parameters already on the object are reused; otherwise new ones are stored there, so the
  // object and the poller share one instance.
  if (auto* p = object->prop<ConfirmParamsPtr>("zorpiParams"); p && *p) params = *p;
  if (!params) {
    params = std::make_shared<ConfirmParams>();
    object->props["zorpiParams"] = params;
  }
  params->actionsTable = std::move(actionsTable);
  const std::string action = params->text("action");
  auto price = actionPrice(action);
  if (!price) {
    engine::logLine("confirmActionPrice: no price for the action \"" + action + "\"");
    return true;
  }
  GlobalState& state = ctx_.state;
  const double fantasy = price->price.fantasy, magicInk = price->price.magicInk;
  std::string answer = checkEnoughPoints(fantasy, magicInk);
  if (answer != "ok") {
    // Nothing is charged and nothing waits for an answer.
    std::string kind = zorpiString(ctx_, answer);
    std::string text = zorpiString(ctx_, "notEnoughResourcesMessage", {kind}, state.interfaceLang);
    // A null result means no notice was built, and the stored group then stays as it was.
    if (auto msg = messages_.zorpiBuildMessage(text, "notEnough", fantasy, magicInk)) state.zorpiMessageGroup = msg;
    return true;
  }
  if (state.messageStatus != "cancel") {
    // Another question is open: this one could not show, so it is dropped
    // whole, and the open question keeps its poller and its prices.
    engine::logLine("confirmActionPrice: \"" + action + "\" dropped while another message waits");
    return true;
  }
  state.lastFantasyPrice = fantasy;
  state.lastMagicInkPrice = magicInk;
  if (action == "activateRoulette") {
    // The roulette asks nothing: its status is already "confirmed" when the poller is registered
    // below, where a question leaves "waiting".
    state.messageStatus = "confirmed";
    auto& area = ctx_.rt.area;
    spendPointsEffect({-fantasy, "fantasy", area.screenRight() - 0.15 * area.contentWidth, 0.7 * area.contentHeight});
  } else {
    std::vector<nlohmann::ordered_json> values;
    if (action == "fastNewWrite") values.push_back(params->text("coolTime", "00:00:00"));
    std::string question = zorpiString(ctx_, price->questionKey, values);
    if (auto msg = messages_.zorpiBuildMessage(question, "confirm", fantasy, magicInk)) state.zorpiMessageGroup = msg;
  }
  state.confirmType = "spendPoints";
  params->mode = "spendPoints";
  confirm_.registerPoller(params);
  return true;
}

namespace {
// How often the floating amount looks whether its tweens still run.
constexpr double kSpendEffectWatchMs = 100;
}  // namespace

void PriceService::spendPointsEffect(const SpendEffect& e) {
  auto& rt = ctx_.rt;
  auto group = rt.display.newGroup();  // on the stage, above every scene
  auto text =
      rt.display.newText(group.get(), PointsCounters::numberText(e.amount), 0, 0, "Aclonica", 18, 0, 0, "right");
  // The right edge sits at e.x, so longer amounts grow to the left.
  text->anchorX = 1;
  text->fill =
      engine::Paint::solid(e.pointsType == "fantasy" ? engine::Color{100 / 255.f, 198 / 255.f, 1, 1}
                                                     : engine::Color{237 / 255.f, 223 / 255.f, 104 / 255.f, 1});
  group->x = e.x;
  group->y = e.y;
  group->alpha = 0.5;
  double h = rt.area.contentHeight, y0 = e.y;
  // The amount's two tweens run on the timer-and-tween manager, so a scene
  // that cancels everything it holds cancels them too, and a cancelled tween
  // never completes. A plain watch removes the amount once neither of them
  // runs any more, however its fade ended; a paused one keeps it on show.
  auto running = std::make_shared<engine::TweenHandle>();
  TweenParams rise;
  // The rise takes 400 ms, then the fade waits 400 ms and runs 1000 ms. Both heights count from
  // the start: with h 1000 and y0 700, y goes to 610, then 400.
  rise.time = 400;
  rise.props = {{"alpha", 1}, {"y", y0 - 0.09 * h}, {"xScale", 1.75}, {"yScale", 1.75}};
  // The completion puts the fade's handle into running, so the watch follows both tweens through
  // one shared handle.
  rise.onComplete = [&rt, group, y0, h, running](engine::DisplayObject*) {
    TweenParams fade;
    fade.delay = 400;
    fade.time = 1000;
    fade.props = {{"alpha", 0}, {"y", y0 - 0.3 * h}, {"xScale", 1}, {"yScale", 1}};
    fade.onComplete = [](engine::DisplayObject* o) {
      if (o) o->removeSelf();
    };
    *running = rt.manager.to(group, fade);
  };
  *running = rt.manager.to(group, rise);
  std::weak_ptr<engine::Group> weak = group;
  auto watch = std::make_shared<engine::TimerHandle>();
  *watch = rt.timers.performWithDelay(
      kSpendEffectWatchMs,
      [weak, running, watch] {
        auto g = weak.lock();
        if (g && !g->isRemoved() && running->isActive()) return;
        if (g && !g->isRemoved()) g->removeSelf();
        // The timer repeats without limit, so this cancel ends it. It must come before the handle
        // is replaced by an empty one.
        watch->cancel();
        *watch = engine::TimerHandle();  // the timer no longer holds itself
      },
      0);
}

}  // namespace zorpi
