/*
 * Gives the menu's parts common ways to start timers, tweens, sounds, music and messages, and to
 * read and save the profile. Timers and tweens run through the scene's scope and are also listed
 * in the app-wide stashes, which the two functions at the end cancel when the menu exits.
 */
#include "menu/menu_visit.hpp"

#include "engine/audio/audio_system.hpp"
#include "engine/io/log.hpp"
#include "menu/cards_view.hpp"
#include "menu/deck_model.hpp"
#include "menu/menu_screen.hpp"
#include "menu/spring_view.hpp"
#include "services/profile.hpp"
#include "services/saved_tables.hpp"
#include "services/texts.hpp"
#include "state/app_context.hpp"
#include "state/global_state.hpp"
#include "state/platform_services.hpp"
#include "ui/ui_services.hpp"

namespace zorpi {

// The profile starts as an empty table, not a null pointer, so parts can dereference it before
// anything is loaded.
MenuVisit::MenuVisit(AppContext& c, engine::Scene& s, MenuScreenState& sc)
    : ctx(c), scene(s), screen(sc), state(c.state), menuProfile(std::make_shared<engine::Table>()) {}

// Defined here because the header only declares Deck and Spring, and their unique pointers need
// the full types to delete them.
MenuVisit::~MenuVisit() = default;

engine::TweenHandle MenuVisit::tween(const engine::ObjectPtr& target, engine::TweenParams p) {
  engine::TweenHandle h = scope().tween(target, std::move(p));
  // An empty handle is not listed.
  if (h) state.transitionStash.push_back(h);
  return h;
}

engine::TimerHandle MenuVisit::timer(double delayMs, std::function<void()> fn) {
  engine::TimerHandle h = scope().timer(delayMs, std::move(fn));
  if (h) state.timerStash.push_back(h);
  return h;
}

engine::GroupPtr MenuVisit::showMessage(const std::string& t, const std::string& style,
                                        std::optional<MessageOptions> options) {
  if (!ctx.ui) return nullptr;
  // When the service returns no message, menuMessage keeps pointing to the earlier one.
  auto msg = ctx.ui->messages.zorpiBuildMessage(t, style, 0, 0, "", std::move(options));
  if (msg) {
    view().insert(msg);
    menuMessage = msg;
  }
  return msg;
}

std::string MenuVisit::text(const std::string& key) { return zorpiString(ctx, key); }

void MenuVisit::playSound(const std::string& key) {
  auto it = sounds.find(key);
  if (it == sounds.end() || !it->second) return;
  (void)scope().play(it->second);  // an effect that cannot play leaves the menu as it is
}

void MenuVisit::playMusic(const std::string& file) {
  if (!screen.music) return;
  std::string error;
  if (!screen.music->play(ctx.pathFor(file, engine::BaseDir::Resource), &error))
    engine::logLine("main menu: no music " + file + ": " + error);
}

bool MenuVisit::saveProfile() { return saveTable(ctx, *menuProfile, kProfilesTable); }

bool MenuVisit::everStarted() const { return startedStoryCount(*menuProfile) > 0; }
bool MenuVisit::springInFocus() const { return state.rouletteFocus; }
bool MenuVisit::bookInFocus() const { return state.bookFocus; }
// A panel not yet built counts as closed.
bool MenuVisit::settingsOpen() const { return settingsPanel && settingsPanel->isVisible; }
int64_t MenuVisit::now() const { return ctx.rt.clock.wallWhole(); }

// The list is shared by the whole app, so tweens put there elsewhere are cancelled as well.
void cancelAllTransitions(GlobalState& state) {
  for (auto& t : state.transitionStash) t.cancel();
  state.transitionStash = {};
}

void cancelStashedTimers(GlobalState& state) {
  for (auto& t : state.timerStash) t.cancel();
  state.timerStash = {};
}

}  // namespace zorpi
