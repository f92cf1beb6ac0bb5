/*
 * Builds a throwaway app world for one test: scratch folders, a headless runtime filled with the
 * app's settings, and the file and alert services that an AppContext ties together. Construction
 * follows dependency order, since the context is made from the objects before it. The helper
 * methods then put text tables, a catalogue archive or raw files where code given the context can
 * read them. The destructor deletes the folders again.
 */
#pragma once
// A headless app context with its own documents, temporary and resource
// directories, the app's settings and the native alerts, for the data layer.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/catalogue_archive.hpp"
#include "engine/data/json.hpp"
#include "engine/io/file_ops.hpp"
#include "engine/io/files.hpp"
#include "engine/native/alerts.hpp"
#include "engine/runtime.hpp"
#include "services/saved_tables.hpp"
#include "services/texts.hpp"
#include "services/zorpi_library.hpp"
#include "state/app_context.hpp"
#include "state/global_state.hpp"
#include "state/settings.hpp"
#include "tests/support/runtime.hpp"
#include "tests/support/temp_dir.hpp"

namespace datatest {

namespace fs = std::filesystem;
using engine::Table;

inline const std::string kSourceDir = ZC_SOURCE_DIR;
inline const std::string kRecordsDir = kSourceDir + "/mediapacks";

// An unreadable file gives an empty string, so a test can't tell it from an empty one here.
inline std::string readFile(const fs::path& p) { return engine::readWholeFile(p).value_or(""); }

struct DataWorld {
  DataWorld() {
    // The folder is named after the running test and emptied first, so a second DataWorld in the
    // same test would wipe the first one's files.
    dir = testsupport::testScratchDir("data");
    for (auto* sub : {"documents", "temporary", "resources"}) fs::create_directories(dir / sub);
    rt = testsupport::makeRuntime();
    zorpi::fillAppSettings(rt->settings);
    files = std::make_unique<engine::Files>(docs(), dir / "temporary", dir / "resources");
    alerts = std::make_unique<engine::NativeAlerts>(*rt);
    ctx = std::unique_ptr<zorpi::AppContext>(
        new zorpi::AppContext{*rt, zorpi::LaunchOptions{}, docs().string(), (dir / "temporary").string(),
                              (dir / "resources").string(), state, *files, alerts.get()});
  }
  ~DataWorld() {
    alerts.reset();
    std::error_code ec;
    // The error_code overload reports a failed delete through ec instead of throwing out of the
    // destructor.
    fs::remove_all(dir, ec);
  }

  fs::path docs() const { return dir / "documents"; }
  std::string key() const { return rt->settings.get(zorpi::setting::kStampKey); }

  void loadTexts() {
    std::string error;
    // A failed ASSERT returns from this helper only; the calling test runs on unless it checks for
    // the failure itself.
    ASSERT_TRUE(zorpi::loadTextTables(*ctx, kSourceDir + "/ui/data/zorpiStrings.json",
                                      kSourceDir + "/ui/data/zorpiTips.json", error))
        << error;
  }
  // Puts the shipped catalogue archive, built from the records, into the
  // resource directory.
  void shipCatalogue() {
    // The archive is built with the stamp key from this runtime's own settings, so builder and app
    // work with the same key.
    auto r = zorpi::buildCatalogueArchive((dir / "resources" / zorpi::kShippedLibraryArchive).string(), kRecordsDir,
                                          key(), zorpi::kShippedLibraryVersion, zorpi::plainCover);
    ASSERT_TRUE(r.ok) << r.error;
  }
  // Writes raw bytes as a documents file.
  void writeRaw(const std::string& name, const std::string& bytes) {
    ASSERT_TRUE(engine::writeFileAtomic(docs() / name, bytes, false));
  }
  size_t openAlerts() const { return alerts->open().size(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) rt->frame();
  }

  fs::path dir;
  std::unique_ptr<engine::Runtime> rt;
  zorpi::GlobalState state;
  std::unique_ptr<engine::Files> files;
  std::unique_ptr<engine::NativeAlerts> alerts;
  // Declared last and so destroyed first, before the files, state and runtime it was built from.
  std::unique_ptr<zorpi::AppContext> ctx;
};

}  // namespace datatest
