#pragma once
#include <string>

namespace zorpi {

// What the main menu does with an Android key: the back key acts on its
// release after its own press, the menu key's release after a back press
// toggles the settings.
enum class MenuKeyAction {
  NotHandled,      // the key is left to others
  NoteBackPress,   // the back key went down
  CloseMessage,    // the waiting message closes
  CloseCredits,    // the credits overlay closes
  EndApp,          // the bare hub: the app ends
  GoBack,          // leaves the view in focus or closes the settings
  ToggleSettings,  // the menu key
};

struct MenuKeyContext {
  bool backPressPending = false;
  bool messageWaiting = false;
  bool showingCredits = false;
  bool viewInFocus = false;  // the Spring or the Great Book
  bool settingsOpen = false;
};

// The action for a key event ("down"/"up", "back"/"menu"/...), and whether
// the back press stays pending after it.
struct MenuKeyOutcome {
  MenuKeyAction action = MenuKeyAction::NotHandled;
  bool backPressPending = false;
};
MenuKeyOutcome menuKeyAction(const std::string& phase, const std::string& key, const MenuKeyContext& c);

}  // namespace zorpi
