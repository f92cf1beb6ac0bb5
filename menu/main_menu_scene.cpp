/*
 * Runs one visit of the hub, from building the views to handing over to the next scene. create
 * loads the module first, because the later steps read the MenuVisit it makes, then builds the
 * deck, the Spring and the Book and places both views. enter starts the per-frame work, the music
 * and the keys, and exit stops timers, tweens and sounds. The methods share their data through the
 * MenuVisit and the app-wide GlobalState, whose zorpiGoto can ask for a view to be opened.
 */
#include "menu/main_menu_scene.hpp"

#include "engine/io/log.hpp"
#include "engine/widgets/button.hpp"
#include "menu/android_keys.hpp"
#include "menu/cards_view.hpp"
#include "menu/focus_views.hpp"
#include "menu/great_book.hpp"
#include "menu/menu_actions.hpp"
#include "menu/menu_screen.hpp"
#include "menu/menu_visit.hpp"
#include "menu/scroll_music.hpp"
#include "menu/spring_view.hpp"
#include "services/profile.hpp"
#include "services/saved_tables.hpp"
#include "services/scene_fonts.hpp"
#include "services/texts.hpp"
#include "services/ui_platform.hpp"
#include "state/app_context.hpp"
#include "state/global_state.hpp"
#include "state/platform_services.hpp"
#include "ui/display_util.hpp"
#include "ui/ui_services.hpp"

namespace zorpi {

namespace {

// The menu's sound effects, by the names its parts play them by.
const std::pair<const char*, const char*> kSoundFiles[] = {
    {"award", "award.mp3"}, {"tick", "roulette-tick.mp3"}, {"surprise", "surprise.mp3"},
    {"till", "till.mp3"},   {"bell", "bell.mp3"},          {"expired", "expired.mp3"},
};

// The story the developer switch opens at once.
constexpr const char* kDeveloperStory = "0171";

}  // namespace

// A newer visit may already have put itself into the screen state, as when the menu goes to
// itself, so the pointer is cleared only if it is still this one's. It happens here because visit_
// is freed right after this body.
MainMenuScene::~MainMenuScene() {
  if (screen_.visit == visit_.get()) screen_.visit = nullptr;
}

// ---------------- loading the module ----------------

void MainMenuScene::loadModule() {
  GlobalState& s = ctx_.state;
  engine::Runtime& rt = ctx_.rt;
  // One sweep for the whole run, outside every scene on purpose: it asks the
  // timer-and-tween manager to forget what has finished, whatever is on screen.
  if (!screen_.sweep.isActive())
    screen_.sweep = rt.timers.performWithDelay(
        kSweepMs, [&rt] { rt.manager.dropFinished(); }, 0);
  visit_ = std::make_unique<MenuVisit>(ctx_, *this, screen_);
  screen_.visit = visit_.get();
  ++screen_.visits;
  s.timerStash = {};
  s.transitionStash = {};
  s.textIsHidden = false;
  s.waitingForTransition = false;
  s.zorpiNoNetworkMessageDisplayed = false;
  MenuVisit& v = *visit_;
  if (ctx_.platform)
    v.menuState.fontName =
        sceneFont("Aclonica", ctx_.platform->device.osVersion(), ctx_.platform->device.isSimulator());
  loadSounds();
  v.menuActions = buildMenuActions(v);
  // The loaded table is copied into the one menuProfile already points to, so holders of that
  // pointer see it too. A missing or non-object table leaves it as constructed.
  if (auto profile = loadTable(ctx_, kProfilesTable); profile && profile->is_object()) *v.menuProfile = *profile;
  // Both scales follow the height, so their ratio stays 1.1: a height of 825 gives 1.1 and 1, a
  // height of 1650 gives 2.2 and 2.
  v.thumbScaleX = 1.1 * rt.area.screenHeight() / 825;
  v.thumbScaleY = rt.area.screenHeight() / 825;
}

// A file that fails to load is logged and gets no entry, and playSound passes over a missing key
// in silence.
void MainMenuScene::loadSounds() {
  if (!ctx_.platform) return;
  for (const auto& [key, file] : kSoundFiles) {
    auto loaded = ctx_.platform->audio.loadSound(ctx_.pathFor(file, engine::BaseDir::Resource));
    if (loaded)
      visit_->sounds[key] = loaded.clip;
    else
      engine::logLine(std::string("main menu: no sound ") + file + ": " + loaded.error);
  }
}

// ---------------- create ----------------

void MainMenuScene::chooseLanguage() {
  // A fixed setting changes zorpiLang only. With "auto" the detected language also sets
  // interfaceLang, which keeps its old value when findLanguage has no match.
  GlobalState& s = ctx_.state;
  std::string uiLang = uiLangSetting(*visit_->menuProfile);
  if (uiLang != "auto") {
    s.zorpiLang = uiLang;
    return;
  }
  s.zorpiLang = autodetectZorpiLang(ctx_);
  s.interfaceLang = findLanguage(ctx_, s.zorpiLang).value_or(s.interfaceLang);
}

void MainMenuScene::create(engine::SceneEvent&) {
  loadModule();
  MenuVisit& v = *visit_;
  GlobalState& s = ctx_.state;
  ctx_.rt.scenes.removeAll();
  chooseLanguage();
  // destroyMessage is the message service's own, set for the whole run by the shell.
  // Both views start at rest, whatever an earlier scene left in the flags.
  s.rouletteFocus = false;
  s.bookFocus = false;
  v.deck = std::make_unique<Deck>(v);
  v.deck->build();
  v.spring = std::make_unique<Spring>(v, *v.deck);
  v.spring->build();
  if (ctx_.platform) ctx_.platform->systemUi.setStatusBar("hidden");
  buildGreatBook(v);
  if (v.hooks.buildBesideSpring) v.hooks.buildBesideSpring();
  // Placing waits for buildBesideSpring, so that what the hook adds to the groups counts in their
  // measured size.
  placeViews();
  buildBackButton();
  if (v.hooks.afterPlacement) v.hooks.afterPlacement();
  if (v.hooks.afterBuild) v.hooks.afterBuild();
  if (v.menuMessage && !v.menuMessage->isRemoved()) view->insert(v.menuMessage);
}

void MainMenuScene::placeViews() {
  MenuVisit& v = *visit_;
  auto& area = ctx_.rt.area;
  // The Spring at rest in the upper left corner; a touch on it zooms it in.
  engine::Group& spring = *v.springGroup;
  spring.xScale = spring.yScale = 0.2;
  spring.x = area.screenLeft();
  // The own height is taken unscaled, hence the second factor 0.2: an own height of 1000 puts the
  // group 0.3 * 1000 * 0.2 = 60 below the top edge.
  spring.y = area.screenTop() + 0.3 * ownHeight(spring) * 0.2;
  setSpringGroupTouch(v, true);
  // The Book at rest in the lower right corner, by its size as built.
  engine::Group& book = *v.bookGroup;
  book.props["restWidth"] = ownWidth(book);
  book.props["restHeight"] = ownHeight(book);
  ViewPose rest = bookRestPose(v);
  book.x = rest.x;
  book.y = rest.y;
  book.xScale = book.yScale = rest.scale;
}

void MainMenuScene::buildBackButton() {
  MenuVisit& v = *visit_;
  auto& area = ctx_.rt.area;
  engine::ButtonOptions o;
  o.id = "backButton";
  o.defaultFile = "home.png";
  o.animate = false;  // the button convention's animation, below
  o.onEvent = scope().guard([this](engine::ButtonEvent& e) {
    MenuVisit& v = *visit_;
    ButtonKit& buttons = ctx_.ui->buttons;
    engine::ObjectPtr self = v.backButton;
    if (e.phase == "began" || e.phase == "press" || e.phase == "moved" || ctx_.state.waitingForTransition) {
      buttons.animatePress(self);
      return;
    }
    buttons.animateRelease(self);
    // The phase is copied because the timer fires 400 ms later, when the event is gone. The timer
    // sits in timerStash, so exit cancels it if the scene changes first.
    std::string phase = e.phase;
    v.timer(kBackDelayMs, [&v, phase] { goBack(v, phase); });
  });
  auto button = engine::WidgetButton::create(ctx_.rt, view.get(), std::move(o));
  button->x = area.screenLeft() + 0.6 * ownWidth(*button);
  button->y = area.screenBottom() - 0.6 * ownHeight(*button);
  // Hidden at first, since neither view is in focus and there is nothing to leave.
  button->isVisible = false;
  v.backButton = button;
}

// ---------------- enter ----------------

void MainMenuScene::removeSplash() {
  GlobalState& s = ctx_.state;
  // The icon doubles as the mark that the splash is still up: once it is reset, later calls return
  // here.
  if (!s.loadingIcon) return;
  s.loadingIconTimer.cancel();
  s.loadingIcon->removeSelf();
  if (s.startingSplash) s.startingSplash->removeSelf();
  s.loadingIcon.reset();
  s.startingSplash.reset();
  s.loadingIconTimer = {};
}

void MainMenuScene::enter(engine::SceneEvent&) {
  MenuVisit& v = *visit_;
  removeSplash();
  v.spring->enter();
  if (ctx_.platform) ctx_.platform->systemUi.setIdleTimer(true);
  // Story mode leaves before the listeners, music, keys and onEnter are set up, since the menu is
  // about to be replaced.
  if (ctx_.state.zorpiMode == "story") {
    openDeveloperStory();
    return;
  }
  scope().onFrame([&v](const engine::FrameEvent&) { v.spring->frame(); });
  if (v.hooks.frameListeners) v.hooks.frameListeners();
  // gotoDirectly looks at zorpiGoto on each frame, so a request made while the menu is already up
  // is also met.
  scope().onFrame([this](const engine::FrameEvent&) { gotoDirectly(); });
  v.playMusic(kHubMusic);
  auto& scenes = ctx_.rt.scenes;
  for (const char* name : {"loading", "zorpiScene", "zorpiSceneB"}) scenes.purgeScene(name);
  if (platformName(ctx_) == "Android") scope().onKey([this](engine::KeyEvent& e) { return onAndroidKey(e); });
  if (screen_.scrollMusic) {
    std::string error;
    if (!screen_.scrollMusic->prepare(&error)) engine::logLine("main menu: no scroll-reading music: " + error);
  }
  if (v.hooks.onEnter) v.hooks.onEnter();
}

void MainMenuScene::gotoDirectly() {
  GlobalState& s = ctx_.state;
  if (s.zorpiGoto == "roulette") {
    // The request is cleared before the toggle, or the next frame would toggle the view again.
    // "ended" is the phase the toggles act on.
    s.zorpiGoto.clear();
    toggleRouletteFocus(*visit_, "ended");
  } else if (s.zorpiGoto == "greatBook") {
    s.zorpiGoto.clear();
    toggleBookFocus(*visit_, "ended");
  }
}

bool MainMenuScene::onAndroidKey(const engine::KeyEvent& e) {
  MenuVisit& v = *visit_;
  GlobalState& s = ctx_.state;
  MenuKeyContext c{pendingBackPress_, s.messageStatus == "waiting", s.showingCredits, s.rouletteFocus || s.bookFocus,
                   v.settingsOpen()};
  MenuKeyOutcome out = menuKeyAction(e.phase, e.keyName, c);
  pendingBackPress_ = out.backPressPending;
  switch (out.action) {
    case MenuKeyAction::NotHandled: return false;
    case MenuKeyAction::NoteBackPress: break;
    case MenuKeyAction::CloseMessage:
      if (s.destroyMessage) s.destroyMessage();
      break;
    // Children count from 1, so with five children removeAt(5) takes the last. The flag is cleared
    // even if no panel is there.
    case MenuKeyAction::CloseCredits:
      // The credits overlay is the last object of the settings panel.
      if (auto* panel = dynamic_cast<engine::Group*>(v.settingsPanel.get()); panel && panel->numChildren() > 0)
        panel->removeAt(panel->numChildren());
      s.showingCredits = false;
      break;
    case MenuKeyAction::EndApp:
      if (ctx_.platform)
        ctx_.platform->systemUi.requestExit();
      else
        ctx_.rt.requestExit();
      break;
    case MenuKeyAction::GoBack: goBack(v, e.phase); break;
    case MenuKeyAction::ToggleSettings:
      if (v.hooks.showSettings) v.hooks.showSettings();
      break;
  }
  // Everything but NotHandled counts as taken, even when the hook or callback behind it is empty.
  return true;
}

void MainMenuScene::openDeveloperStory() {
  GlobalState& s = ctx_.state;
  MenuVisit& v = *visit_;
  view->clear();
  s.sceneId = 1;
  s.storyId = kDeveloperStory;
  s.zorpiLang = "es-es";
  auto record = v.storyRecords.find(kDeveloperStory);
  if (record == v.storyRecords.end()) {
    engine::logLine(std::string("main menu: the developer story ") + kDeveloperStory + " has no record");
    return;
  }
  record->second["lang"] = "es-es";
  record->second["loadingAction"] = "load";
  engine::GotoOptions go;
  go.effect = "slideLeft";
  go.time = 500;
  go.params = record->second;
  ctx_.rt.scenes.gotoScene("loading", go);
}

// ---------------- exit ----------------

void MainMenuScene::exit(engine::SceneEvent&) {
  MenuVisit& v = *visit_;
  GlobalState& s = ctx_.state;
  // The per-frame and key listeners go with the scene's scope right after
  // this; the scroll-reading music's controller is not the menu's and stays.
  v.menuState.enterFrameListeners = false;
  v.spring->exit();
  if (v.hooks.onExit) v.hooks.onExit();
  // The view stays on screen while the next scene comes in, and goes with
  // this scene when it is destroyed.
  s.rouletteFocus = false;
  s.bookFocus = false;
  s.sceneId = 1;  // every story opens on its first page
  // The stashed handles go first, then cancelAll turns to the manager itself. The sweep is started
  // again by the next loadModule if it is no longer active.
  cancelStashedTimers(s);
  cancelAllTransitions(s);
  ctx_.rt.manager.cancelAll();
  if (ctx_.platform) {
    ctx_.platform->audio.stop(0);
    for (auto& [key, clip] : v.sounds) ctx_.platform->audio.dispose(clip);
  }
  // With the map empty, a late playSound finds no key and does not touch a disposed clip.
  v.sounds.clear();
  // Comes after stop(0), so that call cannot end what is started here.
  if (screen_.scrollMusic) screen_.scrollMusic->startPaused(s);
}

void MainMenuScene::destroy(engine::SceneEvent&) { engine::logDetail("main menu: destroyed"); }

}  // namespace zorpi
