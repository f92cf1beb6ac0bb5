/*
 * Sets up the world the interface tests run in, drives its clock and searches its display trees.
 * UiWorld makes the runtime first, then the files, native services and context built on it, and
 * the interface services last; they are taken down first. A test usually saves a profile, acts
 * through the services or by taps, runs frames and then reads the state or the stored profile. The
 * find helpers walk a message or any other tree to reach a widget by its name or image file.
 */
#pragma once
// A headless app context on the virtual clock with the shared interface
// services, a documents directory of its own and the text table loaded.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/io/files.hpp"
#include "engine/native/alerts.hpp"
#include "engine/native/sharing.hpp"
#include "engine/runtime.hpp"
#include "services/saved_tables.hpp"
#include "services/texts.hpp"
#include "state/app_context.hpp"
#include "state/global_state.hpp"
#include "state/settings.hpp"
#include "tests/support/runtime.hpp"
#include "tests/support/temp_dir.hpp"
#include "ui/ui_services.hpp"

namespace uitest {

inline std::filesystem::path scratch(const std::string& name) {
  auto dir = testsupport::scratchDir("ui", name);
  std::filesystem::create_directories(dir / "documents");
  std::filesystem::create_directories(dir / "temporary");
  return dir;
}

struct UiWorld {
  explicit UiWorld(int pixelWidth = 1170, int pixelHeight = 827) {
    dir = scratch(testsupport::currentTestName("ui"));
    rt = testsupport::makeRuntime();
    rt->area.setWindowSize(pixelWidth, pixelHeight);
    zorpi::fillAppSettings(rt->settings);
    files = std::make_unique<engine::Files>(dir / "documents", dir / "temporary", ZC_RESOURCE_DIR);
    alerts = std::make_unique<engine::NativeAlerts>(*rt);
    sharing = std::make_unique<engine::Sharing>(*rt);
    sharing->setDesktopEffects(false);
    ctx = std::unique_ptr<zorpi::AppContext>(
        new zorpi::AppContext{*rt, zorpi::LaunchOptions{}, (dir / "documents").string(), (dir / "temporary").string(),
                              ZC_RESOURCE_DIR, state, *files, alerts.get()});
    // The resolver keeps the plain pointer to ctx. Whoever replaces ctx must set a new resolver
    // too, or paths would be looked up through a dead context.
    rt->display.setPathResolver([c = ctx.get()](const std::string& f, engine::BaseDir d) { return c->pathFor(f, d); });
    std::string error;
    zorpi::loadTextTables(*ctx, std::string(ZC_SOURCE_DIR) + "/ui/data/zorpiStrings.json",
                          std::string(ZC_SOURCE_DIR) + "/ui/data/zorpiTips.json", error);
    // The language and the text tables come before rebuildUi, so the services start with both in
    // place.
    state.interfaceLang = "es";
    rebuildUi({});
  }
  // The services again over the given native services (alerts and sharing always).
  void rebuildUi(zorpi::UiPlatform platform) {
    // Drops the old services before the new ones are built; assigning over them directly would let
    // both sets exist at once for a moment.
    ui.reset();
    platform.alerts = alerts.get();
    platform.sharing = sharing.get();
    ui = std::make_unique<zorpi::UiServices>(*ctx, random, platform);
  }
  ~UiWorld() {
    // The services end while the context, the state and the documents directory still exist. The
    // error_code form of remove_all reports a failure instead of throwing, which a destructor must
    // not do.
    ui.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  // Runs frames until the app clock reaches ms (absolute).
  void runUntil(double ms) { testsupport::runUntil(*rt, ms); }
  // Counts from the clock at the call: at 500 ms, runFor(400) runs until 900.
  void runFor(double ms) { runUntil(rt->clock.ms() + ms); }
  // Runs frames as long as the next one still ends before ms (absolute).
  void runBefore(double ms) { testsupport::runBefore(*rt, ms); }
  double now() const { return rt->clock.ms(); }
  void touch(const std::string& phase, double x, double y, long id = 0) { testsupport::touch(*rt, phase, x, y, id); }
  void tap(double x, double y) { testsupport::tapAt(*rt, x, y); }
  void tap(const engine::DisplayObject& o) {
    engine::Point c = centre(o);
    tap(c.x, c.y);
  }
  static engine::Point centre(const engine::DisplayObject& o) { return testsupport::centre(o); }

  // The stored profile with the two balances (and whatever `extra` adds).
  void saveProfile(double fantasy, double magicInk, engine::Table extra = engine::Table::object()) {
    engine::Table p = {{"score", {{"points", {{"fantasy", fantasy}, {"magicInk", magicInk}}}}}};
    // With true, nested objects are merged rather than replaced, so extra can add keys below score
    // without losing the balances.
    p.update(extra, true);
    ASSERT_TRUE(zorpi::saveTable(*ctx, p, "profiles"));
  }
  // With nothing stored this is an empty object. The table is a copy, so changes to it reach the
  // disk only through saveTable.
  engine::Table profile() { return zorpi::loadTable(*ctx, "profiles").value_or(engine::Table::object()); }

  // Order matters here: ctx is built from rt, state, files and alerts and is declared after them,
  // so it is destroyed before them.
  std::filesystem::path dir;
  std::unique_ptr<engine::Runtime> rt;
  zorpi::GlobalState state;
  std::unique_ptr<engine::Files> files;
  std::unique_ptr<engine::NativeAlerts> alerts;
  std::unique_ptr<engine::Sharing> sharing;
  std::unique_ptr<zorpi::AppContext> ctx;
  // A fixed seed, so that the random source starts alike in every world.
  zorpi::RandomSource random{12345};
  std::unique_ptr<zorpi::UiServices> ui;
};

// Every object of a tree, depth first.
inline void collect(const engine::ObjectPtr& o, std::vector<engine::ObjectPtr>& out) {
  // A parent goes in before its children, so findIn returns an outer match before an inner one.
  // The object must not be null.
  out.push_back(o);
  if (o->isGroup())
    for (auto& c : static_cast<engine::Group&>(*o).children()) collect(c, out);
}

// The first object of the tree (root included) that matches.
template <class Pred>
engine::ObjectPtr findIn(const engine::ObjectPtr& root, Pred pred) {
  std::vector<engine::ObjectPtr> all;
  collect(root, all);
  for (auto& o : all)
    if (pred(*o)) return o;
  return nullptr;
}

// The kind is tested before the cast, since only an image object has a file. The file name must
// match as a whole.
inline engine::ObjectPtr findImage(const engine::ObjectPtr& root, const std::string& file) {
  return findIn(root, [&](engine::DisplayObject& o) {
    return o.kind() == engine::DisplayObject::Kind::Image && static_cast<engine::ImageObject&>(o).file == file;
  });
}

inline engine::ObjectPtr findByName(const engine::ObjectPtr& root, const std::string& name) {
  return findIn(root, [&](engine::DisplayObject& o) { return o.name == name; });
}

}  // namespace uitest
