/*
 * Shows the mascot message styles one after another, or holds a single one. enter() chooses the
 * style and starts the cycle, show() builds the message of a step and notes its groups, and
 * clear() takes them down before the next step and on leaving. The names in stepNames() set the
 * order and are also what show() branches on. The GalleryState belongs to the caller and must
 * outlive the scene.
 */
#include "app/gallery/message_gallery_scene.hpp"

#include <algorithm>

#include "state/app_context.hpp"
#include "state/global_state.hpp"
#include "ui/ui_services.hpp"

namespace zorpi {

using engine::GroupPtr;

// A step is an index into this list, so reordering it changes what a stored step means. A name
// without a branch of its own in show() gets the last case, the notice.
const std::vector<std::string>& MessageGalleryScene::stepNames() {
  static const std::vector<std::string> names = {"flying",    "picture",   "showAndHide", "confirm", "confirmInk",
                                                 "notEnough", "touchArea", "large",       "notice"};
  return names;
}

MessageGalleryScene::MessageGalleryScene(AppContext& ctx, UiServices* shared, GalleryState& state)
    : ctx_(ctx), ui_(shared), state_(state) {
  // Without shared services the scene makes its own. The random source is built first because the
  // services are constructed from it.
  if (!ui_) {
    ownRandom_ = std::make_unique<RandomSource>(static_cast<uint64_t>(ctx.rt.clock.wall() * 1000));
    own_ = std::make_unique<UiServices>(ctx, *ownRandom_, uiPlatformOf(ctx));
    ui_ = own_.get();
  }
}

MessageGalleryScene::~MessageGalleryScene() = default;

void MessageGalleryScene::create(engine::SceneEvent&) {
  auto& rt = ctx_.rt;
  auto& area = rt.area;
  auto back = rt.display.newRect(view.get(), area.contentWidth / 2, area.contentHeight / 2, area.screenWidth(),
                                 area.screenHeight());
  back->fill = engine::Paint::gradient({0.55f, 0.78f, 0.95f, 1}, {0.95f, 0.85f, 0.6f, 1}, "down");
  // Left empty here and filled by show(), so create() must have run before enter().
  caption_ = rt.display.newText(view.get(), "", area.contentWidth / 2, area.screenTop() + 30, "McLaren", 28);
  caption_->fill = engine::Paint::solid({0.1f, 0.2f, 0.4f, 1});
}

void MessageGalleryScene::enter(engine::SceneEvent&) {
  std::string only = ctx_.rt.settings.get("galleryStyle");
  const auto& names = stepNames();
  auto it = std::find(names.begin(), names.end(), only);
  // Starts afresh on each entry, so the count of shown styles covers this visit only.
  state_ = GalleryState{};
  // An empty or unknown name is not found and gives the full cycle from step 0; "confirm" gives
  // step 3 and stays there.
  state_.single = it != names.end();
  state_.step = state_.single ? static_cast<size_t>(it - names.begin()) : 0;
  show(state_.step);
  if (state_.single) return;
  scope().timer(
      3000,
      [this] {
        clear();
        // Wraps after the last style: from step 8 of nine, (8 + 1) % 9 is 0. The next message
        // follows 300 ms after the clearing, so the screen is briefly bare between two styles.
        state_.step = (state_.step + 1) % stepNames().size();
        scope().timer(300, [this] { show(state_.step); });
      },
      0);
}

void MessageGalleryScene::exit(engine::SceneEvent&) { clear(); }

void MessageGalleryScene::clear() {
  // A waiting message is ended through the message service first. What remains is removed
  // directly, skipping groups that are already gone, since a message can disappear by itself or by
  // touch.
  if (ctx_.state.messageStatus == "waiting") ui_->messages.destroyMessage();
  for (auto& o : shown_)
    if (o && !o->isRemoved()) o->removeSelf();
  shown_.clear();
}

// The step is not range-checked here, so it must be below the number of names.
void MessageGalleryScene::show(size_t step) {
  const std::string& name = stepNames()[step];
  ++state_.shown;
  caption_->text = "zorpiMessage: " + name;
  auto& m = ui_->messages;
  // Puts a group into the scene's view and remembers it for clear(). A null group is passed over.
  auto keep = [this](const GroupPtr& g) {
    if (!g) return;
    view->insert(g);
    shown_.push_back(g);
  };
  const GlobalState& s = ctx_.state;
  if (name == "flying") {
    keep(m.zorpiBuildMessage("¡Hola! Soy Zorpi. Toca el libro para ver tus cuentos.", "flying"));
  } else if (name == "picture") {
    keep(m.zorpiBuildMessage("Cada día te regalo puntos de fantasía.", "flying", 0, 0, "fantasyScoreIcon.png"));
  } else if (name == "showAndHide") {
    MessageOptions o;
    o.displayTime = 2000;
    o.hideTime = 700;
    keep(m.zorpiBuildMessage("¡Se han añadido cuentos nuevos al manantial!", "showAndHide", 0, 0, "", o));
  } else if (name == "confirm") {
    keep(m.zorpiBuildMessage("¿Escribir en el Gran Libro para siempre?", "confirm", 100, 30));
  } else if (name == "confirmInk") {
    keep(m.zorpiBuildMessage("¿Mejorar este cuento? Podrás protagonizarlo con tu foto.", "confirm", 0, 100));
  } else if (name == "notEnough") {
    keep(m.zorpiBuildMessage("¡Vaya! No tienes suficiente Fantasía.", "notEnough", 100, 0));
  } else if (name == "touchArea") {
    MessageOptions o;
    o.touchArea = MessageOptions::TouchArea{0.5 * s.w, 0.85 * s.h, 150, [this](engine::TouchEvent& e) {
                                              // Only the end of a touch dismisses the message,
                                              // though every phase is reported as handled.
                                              if (e.phase == "ended") ui_->messages.destroyMessage();
                                              return true;
                                            }};
    keep(m.zorpiBuildMessage("Toca el círculo verde.", "flying", 0, 0, "", o));
  } else if (name == "large") {
    keep(m.zorpiBuildMessage("Mientras esperas: los cuentos se leen mejor en voz alta.", "large"));
  } else {
    // The notice is built straight into the view and not remembered, so clear() does not remove
    // it; the bordered text below is.
    m.autoHideNotice(view.get(), "Narrado por Zorpi y sus amigos", {40, 2, 44, 2000, 700});
    auto bordered =
        m.zorpiBorderedText("Había una vez un zorro que soñaba con volar.", 0.5 * s.w, 0.15 * s.h, 0.8 * s.w, 0,
                            "Bubblegum Sans", 40, "center", {3, 2, {1, 1, 1, 1}, {0, 0, 0, 1}});
    keep(bordered);
  }
}

}  // namespace zorpi
