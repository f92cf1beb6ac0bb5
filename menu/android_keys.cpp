/*
 * Maps a key event and the menu's state to an action and the new pending flag, changing nothing
 * itself.
 */
#include "menu/android_keys.hpp"

namespace zorpi {

MenuKeyOutcome menuKeyAction(const std::string& phase, const std::string& key, const MenuKeyContext& c) {
  // An event not handled passes the pending flag through, so another key between the back key's
  // press and release does not cancel it.
  MenuKeyOutcome out{MenuKeyAction::NotHandled, c.backPressPending};
  if (key == "back" && phase == "down") return {MenuKeyAction::NoteBackPress, true};
  if (key == "back" && phase == "up" && c.backPressPending) {
    // The first match wins: with a message waiting while the credits show, one release closes just
    // the message.
    if (c.messageWaiting) return {MenuKeyAction::CloseMessage, false};
    // The credits close alone, and the press stays pending for the menu key.
    if (c.showingCredits) return {MenuKeyAction::CloseCredits, true};
    if (!c.viewInFocus && !c.settingsOpen) return {MenuKeyAction::EndApp, false};
    return {MenuKeyAction::GoBack, false};
  }
  if (key == "menu" && phase == "up" && c.backPressPending) return {MenuKeyAction::ToggleSettings, false};
  return out;
}

}  // namespace zorpi
