#pragma once
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/audio/music.hpp"
#include "engine/core/timers.hpp"

namespace zorpi {

struct AppContext;
class MenuVisit;
class ScrollMusic;

// What the menu keeps for the whole run: the sweep of the timer-and-tween
// manager, the one background-music cross-fade, the scroll-reading music that
// stays for the reader, and the visit on screen (for the state dump).
struct MenuScreenState {
  engine::TimerHandle sweep;
  std::unique_ptr<engine::audio::BackgroundMusic> music;
  std::shared_ptr<ScrollMusic> scrollMusic;
  MenuVisit* visit = nullptr;
  int visits = 0;  // visits built in this run
};

// The main menu's section "mainMenu" of the state dump.
nlohmann::ordered_json toJson(const MenuScreenState& state);

// The main menu: the scene "zorpiMainMenu" and its section of the state dump.
void registerMenuScenes(AppContext& ctx);

}  // namespace zorpi
