// The main menu's Android keys: what each press and release does.
#include "menu/android_keys.hpp"

#include <gtest/gtest.h>

namespace {

using zorpi::MenuKeyAction;
using zorpi::MenuKeyContext;

// Feeds each phase and key, with the state of the menu, to menuKeyAction and compares the action
// and whether a back press is still pending afterwards. A back release acts only if its press was
// noted, so the pending flag returned by one call has to be handed to the next. What the release
// does then depends on what is open, down to ending the app on the bare hub.
TEST(MenuKeys, WhatEachKeyDoes) {
  struct Case {
    std::string what, phase, key;
    MenuKeyContext context;
    MenuKeyAction action;
    bool pendingAfter;
  };
  MenuKeyContext pending{true, false, false, false, false};
  // Takes the context by value, so each case alters its own copy and "pending" stays as it was.
  auto with = [](MenuKeyContext c, auto change) {
    change(c);
    return c;
  };
  for (const Case& c : {
           Case{"back pressed", "down", "back", {}, MenuKeyAction::NoteBackPress, true},
           Case{"back released without its press", "up", "back", {}, MenuKeyAction::NotHandled, false},
           Case{"a message waits", "up", "back", with(pending, [](auto& x) { x.messageWaiting = true; }),
                MenuKeyAction::CloseMessage, false},
           Case{"the credits show", "up", "back", with(pending, [](auto& x) { x.showingCredits = true; }),
                MenuKeyAction::CloseCredits, true},
           Case{"the bare hub", "up", "back", pending, MenuKeyAction::EndApp, false},
           Case{"a view in focus", "up", "back", with(pending, [](auto& x) { x.viewInFocus = true; }),
                MenuKeyAction::GoBack, false},
           Case{"the settings open", "up", "back", with(pending, [](auto& x) { x.settingsOpen = true; }),
                MenuKeyAction::GoBack, false},
           Case{"menu released after a back press", "up", "menu", pending, MenuKeyAction::ToggleSettings, false},
           Case{"menu released alone", "up", "menu", {}, MenuKeyAction::NotHandled, false},
           Case{"menu pressed", "down", "menu", pending, MenuKeyAction::NotHandled, true},
           Case{"a volume key", "up", "volumeUp", pending, MenuKeyAction::NotHandled, true},
       }) {
    auto out = zorpi::menuKeyAction(c.phase, c.key, c.context);
    EXPECT_EQ(out.action, c.action) << c.what;
    // The flag is checked apart from the action: closing a message uses up the press, closing the
    // credits leaves it pending.
    EXPECT_EQ(out.backPressPending, c.pendingAfter) << c.what;
  }
}

}  // namespace
