// The include check: every source and header of the tree includes only its
// own layer and the layers below it. The link checks of the build catch a call
// the wrong way; this catches what a link cannot see (a header used only for
// its inline code or its types).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The layers, bottom to top, and what each may include besides the standard
// library and the system's headers. A screen may also include its own folder,
// never another screen's: screens meet only through scene names and GlobalState.
struct Layer {
  std::string name;
  std::vector<std::string> mayInclude;
};

const std::vector<Layer>& layers() {
  static const std::vector<Layer> table = {
      {"engine", {"engine"}},
      {"state", {"engine", "state"}},
      {"services", {"engine", "state", "services"}},
      {"ui", {"engine", "state", "services", "ui"}},
      {"screen", {"engine", "state", "services", "ui", "own screen"}},
      {"shell", {"engine", "state", "services", "ui", "screen", "shell"}},
      // Beside the app, never in it.
      {"servers", {"engine", "state", "services", "servers", "server libraries"}},
      {"loopback server", {"engine", "loopback server", "server libraries"}},
      {"server libraries", {"server libraries"}},
      // Programs of the build.
      {"resource generator", {"engine", "resource generator"}},
      {"servers program", {"engine", "state", "services", "servers", "servers program"}},
      {"media tool", {"engine", "state", "services", "resource generator", "media tool"}},
      {"data tool",
       {"engine", "state", "services", "ui", "screen", "shell", "resource generator", "media tool", "data tool"}},
  };
  return table;
}

// Top folders that are screens once they exist; every folder under app/ is one too.
const std::set<std::string> kTopScreenFolders = {"reader", "menu", "characters"};

// Where a file of the tree belongs: its layer and, for a screen, its folder.
struct Place {
  std::string layer;
  std::string screen;  // "app/startup", "reader"...; empty outside screens
};

bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// The place of a path relative to the tree's root; nothing for what no layer
// holds (tests, benchmarks, third-party headers).
std::optional<Place> placeOf(const std::string& path) {
  // The engine's one door to the HTTP server library, used by the servers and the loopback server only.
  if (path == "engine/net/cpp_httplib.hpp") return Place{"server libraries", ""};
  if (startsWith(path, "engine/testing/")) return Place{"loopback server", ""};
  if (startsWith(path, "engine/")) return Place{"engine", ""};
  if (startsWith(path, "state/")) return Place{"state", ""};
  if (startsWith(path, "services/servers/")) return Place{"servers", ""};
  if (startsWith(path, "services/")) return Place{"services", ""};
  if (startsWith(path, "ui/")) return Place{"ui", ""};
  if (startsWith(path, "app/")) {
    auto slash = path.find('/', 4);
    if (slash == std::string::npos) return Place{"shell", ""};
    return Place{"screen", path.substr(0, slash)};
  }
  if (auto slash = path.find('/'); slash != std::string::npos && kTopScreenFolders.count(path.substr(0, slash)))
    return Place{"screen", path.substr(0, slash)};
  if (startsWith(path, "tools/assetgen/")) return Place{"resource generator", ""};
  if (startsWith(path, "tools/servers/")) return Place{"servers program", ""};
  if (startsWith(path, "tools/media/")) return Place{"media tool", ""};
  if (startsWith(path, "tools/datatool/")) return Place{"data tool", ""};
  if (startsWith(path, "tests/") || startsWith(path, "bench/")) return Place{"tests", ""};
  return std::nullopt;
}

// System headers of the libraries only the servers and the loopback server link.
const std::set<std::string> kServerLibraryHeaders = {"httplib.h", "sqlite3.h"};

const Layer* layerNamed(const std::string& name) {
  for (auto& l : layers())
    if (l.name == name) return &l;
  return nullptr;
}

// Why `file` may not include `include` (a path as written, in quotes or angle
// brackets), or nothing when it may. Files of no layer may include anything.
std::optional<std::string> refusal(const std::string& file, const std::string& include, bool angled) {
  auto from = placeOf(file);
  if (!from || from->layer == "tests") return std::nullopt;
  const Layer* layer = layerNamed(from->layer);
  if (!layer) return "no rule for the layer " + from->layer;
  auto allows = [&](const std::string& what) {
    return std::find(layer->mayInclude.begin(), layer->mayInclude.end(), what) != layer->mayInclude.end();
  };
  std::optional<Place> to;
  if (angled) {
    if (!kServerLibraryHeaders.count(include)) return std::nullopt;
    to = Place{"server libraries", ""};
  } else {
    to = placeOf(include);
    if (!to) return std::nullopt;
  }
  if (to->layer == "screen" && from->layer == "screen") {
    if (to->screen == from->screen) return std::nullopt;
    return "a screen includes another screen (" + to->screen + ")";
  }
  if (allows(to->layer)) return std::nullopt;
  std::string may;
  for (auto& m : layer->mayInclude) may += (may.empty() ? "" : ", ") + m;
  return from->layer + " may include only " + may + ", not " + to->layer;
}

struct Include {
  std::string file;
  int line = 0;
  std::string path;
  bool angled = false;
};

// Every include of every .cpp and .hpp under the root's layered folders.
std::vector<Include> includesOfTree(const fs::path& root, std::map<std::string, int>& filesPerLayer) {
  static const std::regex directive(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<Include> found;
  for (const char* top : {"engine", "state", "services", "ui", "app", "reader", "menu", "characters", "tools"}) {
    if (!fs::is_directory(root / top)) continue;
    for (auto& entry : fs::recursive_directory_iterator(root / top)) {
      auto ext = entry.path().extension();
      if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".hpp")) continue;
      std::string rel = fs::relative(entry.path(), root).generic_string();
      if (auto place = placeOf(rel)) ++filesPerLayer[place->layer];
      std::ifstream in(entry.path());
      std::string text;
      int n = 0;
      for (std::smatch m; std::getline(in, text);) {
        ++n;
        if (std::regex_search(text, m, directive)) found.push_back({rel, n, m[2].str(), m[1].str() == "<"});
      }
    }
  }
  return found;
}

// ---- the rules themselves ----

struct RuleCase {
  const char* file;
  const char* include;
  bool angled;
  bool allowed;
};

class LayerRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(LayerRules, AllowOnlyWhatLiesBelow) {
  const RuleCase& c = GetParam();
  auto why = refusal(c.file, c.include, c.angled);
  EXPECT_EQ(!why.has_value(), c.allowed) << c.file << " -> " << c.include << (why ? ": " + *why : "");
}

INSTANTIATE_TEST_SUITE_P(
    Table, LayerRules,
    ::testing::Values(
        // Downwards and within a layer.
        RuleCase{"state/app_context.hpp", "engine/runtime.hpp", false, true},
        RuleCase{"services/profile.cpp", "state/global_state.hpp", false, true},
        RuleCase{"ui/message.hpp", "services/random_source.hpp", false, true},
        RuleCase{"app/startup/starting_scene.cpp", "ui/ui_services.hpp", false, true},
        RuleCase{"app/startup/starting_scene.cpp", "app/startup/starting_scene.hpp", false, true},
        RuleCase{"app/scenes.cpp", "app/startup/startup_screen.hpp", false, true},
        RuleCase{"reader/page_scene.cpp", "reader/page_scene.hpp", false, true},
        RuleCase{"services/servers/web_service.cpp", "services/web_protocol.hpp", false, true},
        RuleCase{"services/servers/user_store.cpp", "sqlite3.h", true, true},
        RuleCase{"engine/testing/loopback_server.hpp", "engine/net/cpp_httplib.hpp", false, true},
        RuleCase{"engine/net/cpp_httplib.hpp", "httplib.h", true, true},
        RuleCase{"tools/servers/main.cpp", "services/servers/media_server.hpp", false, true},
        RuleCase{"tools/media/media_check.hpp", "services/subtitles.hpp", false, true},
        RuleCase{"tools/media/story_plan.hpp", "tools/assetgen/page_scene.hpp", false, true},
        RuleCase{"tools/datatool/main.cpp", "tools/media/media_build.hpp", false, true},
        RuleCase{"engine/io/files.cpp", "vector", true, true},
        // Upwards.
        RuleCase{"engine/scene/scene_manager.cpp", "state/global_state.hpp", false, false},
        RuleCase{"state/app_context.hpp", "services/network.hpp", false, false},
        RuleCase{"services/downloads.cpp", "ui/message.hpp", false, false},
        RuleCase{"services/texts.cpp", "app/startup/starting_scene.hpp", false, false},
        RuleCase{"ui/counters.cpp", "app/entry.hpp", false, false},
        RuleCase{"app/startup/starting_scene.cpp", "app/app_shell.hpp", false, false},
        // Across screens, into the servers, into tests.
        RuleCase{"app/startup/starting_scene.cpp", "app/gallery/message_gallery_scene.hpp", false, false},
        RuleCase{"menu/main_menu_scene.cpp", "reader/page_scene.hpp", false, false},
        RuleCase{"app/app_shell.cpp", "services/servers/media_server.hpp", false, false},
        RuleCase{"services/web_protocol.cpp", "engine/net/cpp_httplib.hpp", false, false},
        RuleCase{"engine/net/http_client.cpp", "httplib.h", true, false},
        RuleCase{"ui/message.cpp", "sqlite3.h", true, false},
        RuleCase{"engine/runtime.cpp", "engine/testing/loopback_server.hpp", false, false},
        RuleCase{"ui/message.cpp", "tests/support/runtime.hpp", false, false},
        RuleCase{"tools/assetgen/main.cpp", "services/saved_tables.hpp", false, false},
        RuleCase{"tools/media/media_build.cpp", "app/catalogue_archive.hpp", false, false},
        RuleCase{"tools/media/media_writers.cpp", "ui/message.hpp", false, false},
        RuleCase{"tools/assetgen/page_scene.cpp", "tools/media/story_plan.hpp", false, false},
        // Tests and benchmarks may reach everything.
        RuleCase{"tests/app/startup/startup_fixture.hpp", "services/servers/web_service.hpp", false, true},
        RuleCase{"bench/network_bench.cpp", "engine/testing/loopback_server.hpp", false, true}));

// ---- the tree ----

class TreeIncludes : public ::testing::TestWithParam<std::string> {
 protected:
  static void SetUpTestSuite() { includes_ = includesOfTree(ZC_SOURCE_DIR, files_); }
  static std::vector<Include> includes_;
  static std::map<std::string, int> files_;
};
std::vector<Include> TreeIncludes::includes_;
std::map<std::string, int> TreeIncludes::files_;

TEST_P(TreeIncludes, PointOnlyDownwards) {
  const std::string& layer = GetParam();
  for (auto& inc : includes_) {
    if (auto place = placeOf(inc.file); !place || place->layer != layer) continue;
    if (auto why = refusal(inc.file, inc.path, inc.angled))
      ADD_FAILURE() << inc.file << ":" << inc.line << ": #include " << (inc.angled ? "<" : "\"") << inc.path
                    << (inc.angled ? ">" : "\"") << " points the wrong way: " << *why;
  }
}

INSTANTIATE_TEST_SUITE_P(Layers, TreeIncludes,
                         ::testing::Values("engine", "state", "services", "ui", "screen", "shell", "servers",
                                           "loopback server", "server libraries", "resource generator",
                                           "servers program", "media tool", "data tool"),
                         [](const auto& info) {
                           std::string name = info.param;
                           std::replace(name.begin(), name.end(), ' ', '_');
                           return name;
                         });

// The check would pass without a word over a folder that moved away.
TEST(TreeLayers, EveryLayerHoldsFiles) {
  std::map<std::string, int> files;
  includesOfTree(ZC_SOURCE_DIR, files);
  for (auto& l : layers()) EXPECT_GT(files[l.name], 0) << "no file of the layer " << l.name << " was read";
}

}  // namespace
