#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/display/display_object.hpp"
#include "ui/confirm_protocol.hpp"

namespace zorpi {

struct AppContext;
class MessageService;

struct PricePair {
  double fantasy = 0, magicInk = 0;
};

// The price table, by entry name.
const std::map<std::string, PricePair>& pointPrices();

// What a priced action costs and asks.
struct ActionPrice {
  PricePair price;
  std::string questionKey;  // empty: confirmed without a question
};
// Nothing for an action that has no price.
std::optional<ActionPrice> actionPrice(const std::string& action);

struct SpendEffect {
  double amount = 0;
  std::string pointsType = "fantasy";  // "fantasy" or "magicInk"
  double x = 0, y = 0;
};

// The paying screens' shared pieces: the balance test, the price question
// handed to the confirm protocol, and the floating amount.
class PriceService {
 public:
  PriceService(AppContext& ctx, MessageService& messages, ConfirmProtocol& confirm)
      : ctx_(ctx), messages_(messages), confirm_(confirm) {}

  // "ok", "magicInk" or "fantasy" (magic ink is tested first).
  std::string checkEnoughPoints(double fantasyPrice, double magicInkPrice);

  // Asks the price question of the object's zorpiParams (its "zorpiParams"
  // property, a ConfirmParamsPtr) and hands the answer to the confirm
  // protocol in mode "spendPoints"; when the points are lacking shows the
  // "notEnough" notice instead. Always true.
  bool confirmActionPrice(const engine::ObjectPtr& object, std::shared_ptr<ActionsTable> actionsTable);

  // An amount that rises and fades above the counters.
  void spendPointsEffect(const SpendEffect& effect);

 private:
  AppContext& ctx_;
  MessageService& messages_;
  ConfirmProtocol& confirm_;
};

}  // namespace zorpi
