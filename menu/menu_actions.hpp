#pragma once
#include <memory>

#include "engine/data/json.hpp"
#include "ui/confirm_protocol.hpp"

namespace zorpi {

class MenuVisit;

// The menu's table of confirm actions ("menuActions"), handed with every
// priced question and with the menu's share invitation:
//   spendPoints  pay, then carry out the action (a Great Book write, the
//                Spring's start, the daily award now); cancelled: nothing
//   socialShare  the system share sheet; cancelled: nothing
//   backToMenu   the main menu afresh; cancelled: nothing
// Its actions do nothing once the visit has ended, though the confirm
// poller that calls them outlives the menu.
std::shared_ptr<ActionsTable> buildMenuActions(MenuVisit& visit);

// Adds to the two balances of the profile (score.points); negative amounts take away.
void addToBalances(engine::Table& profile, double fantasy, double magicInk);

// The confirm action of "spendPoints" (the price is in lastFantasyPrice and
// lastMagicInkPrice).
void spendPoints(MenuVisit& visit, ConfirmParams& params);

}  // namespace zorpi
