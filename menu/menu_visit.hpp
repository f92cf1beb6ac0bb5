#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/clip.hpp"
#include "engine/core/timers.hpp"
#include "engine/core/tweens.hpp"
#include "engine/data/json.hpp"
#include "engine/display/display_object.hpp"
#include "engine/scene/scene_manager.hpp"
#include "ui/confirm_protocol.hpp"
#include "ui/message.hpp"

namespace zorpi {

struct AppContext;
struct GlobalState;
struct MenuScreenState;
class Deck;
class Spring;

// The menu's own state record ("menuState") beside the Spring's motion,
// which the Spring keeps (rouletteIsImpulsed, rouletteIsActive,
// firstLaunchRotations, rotationsCounter).
struct MenuStateRecord {
  bool enterFrameListeners = true;  // the Spring may reorder its cards; false from exit on
  std::string currentTutorial = "none";
  std::string fontName = "Aclonica";
};

// Where the hub's other parts plug into the frame, at the steps where the
// frame calls them; each stays empty until its part is built.
struct MenuHooks {
  // Create, after the Spring: the Great Book's pages, thumbs, magic feather,
  // page arrows and empty-avatar button; the points counters with their
  // count-up and the countdown; the settings button.
  std::function<void()> buildBesideSpring;
  // Create, once both views are placed: the storage saver ("normal"), the
  // tours with checkTutorial and the help button.
  std::function<void()> afterPlacement;
  // Create, last: the special-events watcher, the daily-award check, the
  // parents' tip or the award message.
  std::function<void()> afterBuild;
  // Enter, between the Spring's per-frame work and gotoDirectly: the points
  // display's, the tours' and the special events' per-frame work, the countdown.
  std::function<void()> frameListeners;
  // Enter, last: the settings panel, the scroll-reading music controller,
  // the feather's per-frame work.
  std::function<void()> onEnter;
  // Exit, before the view goes: the drag-and-drop manager, the countdown,
  // the feather's return tween.
  std::function<void()> onExit;
  // The settings button and the menu key.
  std::function<void()> showSettings;
  // The award without waiting was paid for.
  std::function<void()> checkDailyAward;
  // A released tap on a film-star thumb of the Great Book: the ring of characters.
  std::function<void(const engine::ObjectPtr& thumb)> openFilmStarRing;
};

// The named sound effects of a visit, loaded at its start and disposed at its end.
using MenuSounds = std::map<std::string, engine::audio::ClipPtr>;

// One visit of the main menu: what its parts share from the build to the
// exit. Everything the visit starts goes through the scene's scope, and the
// menu's timers and tweens are also kept in the app-wide stashes.
class MenuVisit {
 public:
  MenuVisit(AppContext& ctx, engine::Scene& scene, MenuScreenState& screen);
  ~MenuVisit();
  MenuVisit(const MenuVisit&) = delete;
  MenuVisit& operator=(const MenuVisit&) = delete;

  AppContext& ctx;
  engine::Scene& scene;
  MenuScreenState& screen;
  GlobalState& state;

  MenuStateRecord menuState;
  std::shared_ptr<engine::Table> menuProfile;  // the menu's copy of "profiles"; every writer saves it whole
  std::shared_ptr<ActionsTable> menuActions;
  std::map<std::string, engine::Table> storyRecords;  // every catalogue story's record, by id
  double thumbScaleX = 1, thumbScaleY = 1;
  MenuSounds sounds;
  engine::GroupPtr menuMessage;  // the message the menu built last

  // The display objects the frame moves.
  engine::GroupPtr springGroup;  // "rouletteMenuGroup"
  engine::GroupPtr bookGroup;    // "topBookGroup"
  std::shared_ptr<engine::DisplayObject> backButton;
  // Built by the hub's other parts; empty until then.
  engine::ObjectPtr settingsButton, settingsPanel, emptyAvatarButton, bookArrows, magicFeather;
  engine::ObjectPtr fantasyCounter, magicInkCounter;
  int bookPageCount = 1;

  MenuHooks hooks;
  std::unique_ptr<Deck> deck;
  std::unique_ptr<Spring> spring;

  engine::SceneScope& scope() { return scene.scope(); }
  engine::Group& view() { return *scene.view; }

  // A tween or a timer of the menu, through the scene's scope and kept in
  // transitionStash or timerStash.
  engine::TweenHandle tween(const engine::ObjectPtr& target, engine::TweenParams p);
  engine::TimerHandle timer(double delayMs, std::function<void()> fn);

  // A message of the menu, put into its view; nothing while another is open.
  engine::GroupPtr showMessage(const std::string& text, const std::string& style = "flying",
                               std::optional<MessageOptions> options = std::nullopt);
  // The text of a key in the interface language.
  std::string text(const std::string& key);
  void playSound(const std::string& key);
  // One loop at a time, cross-faded ("happy-vibes-compressed.mp3" on the hub).
  void playMusic(const std::string& file);
  bool saveProfile();

  // At least one story was ever started.
  bool everStarted() const;
  bool springInFocus() const;
  bool bookInFocus() const;
  bool settingsOpen() const;
  int64_t now() const;
};

inline constexpr const char* kHubMusic = "happy-vibes-compressed.mp3";
inline constexpr const char* kSpringMusic = "music-box.mp3";
inline constexpr const char* kBookMusic = "cinematic-christmas-compress.mp3";

// Cancels every tween of transitionStash and starts a new list
// (cancelAllTransitions); the same for timerStash (cancelStashedTimers).
void cancelAllTransitions(GlobalState& state);
void cancelStashedTimers(GlobalState& state);

}  // namespace zorpi
