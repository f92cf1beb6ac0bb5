// What a newcomer reads in the terminal: --help names every setting with its
// default (never a secret's value) and the gallery styles; a plain run shows
// warnings, errors and the scene changes, a verbose one the development log.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "app/gallery/message_gallery_scene.hpp"
#include "app/help_text.hpp"
#include "engine/core/settings.hpp"
#include "state/settings.hpp"
#include "tests/support/run_binary.hpp"

namespace fs = std::filesystem;

namespace {

std::string readText(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The sources of the app and its engine.
std::vector<fs::path> sources() {
  std::vector<fs::path> out;
  for (const char* top : {"engine", "app", "state", "services", "ui"}) {
    fs::path dir = fs::path(ZC_SOURCE_DIR) / top;
    if (!fs::is_directory(dir)) continue;
    for (auto& e : fs::recursive_directory_iterator(dir))
      if (e.path().extension() == ".cpp" || e.path().extension() == ".hpp") out.push_back(e.path());
  }
  return out;
}

// Every setting name the sources read: a literal or a named constant handed
// to a settings store's get, find or getInt.
std::set<std::string> settingsReadBySources() {
  static const std::regex constant(R"re(constexpr const char\* (k\w+) = "([^"]+)")re");
  static const std::regex read(
      R"re(\b(?:settings|s)\.(?:get|find|getInt|getDouble)\(\s*("([^"]+)"|(?:setting::)?(k\w+)))re");
  std::map<std::string, std::string> constants;
  std::vector<std::string> texts;
  for (auto& p : sources()) texts.push_back(readText(p));
  for (auto& t : texts)
    for (std::sregex_iterator m(t.begin(), t.end(), constant), end; m != end; ++m) constants[(*m)[1]] = (*m)[2];
  std::set<std::string> names;
  for (auto& t : texts)
    for (std::sregex_iterator m(t.begin(), t.end(), read), end; m != end; ++m) {
      if ((*m)[2].matched) names.insert((*m)[2]);
      if ((*m)[3].matched && constants.count((*m)[3])) names.insert(constants[(*m)[3]]);
    }
  return names;
}

TEST(SettingsHelp, EverySettingTheAppReadsIsListed) {
  std::set<std::string> listed;
  for (auto& s : zorpi::settingsHelp()) listed.insert(s.name);
  const auto read = settingsReadBySources();
  ASSERT_GT(read.size(), 15u) << "the scan finds the settings the sources read";
  for (const std::string& name : read) {
    if (name.back() == '.') {  // a prefix: one setting per language variant
      EXPECT_TRUE(std::any_of(listed.begin(), listed.end(), [&](const std::string& l) {
        return l.rfind(name, 0) == 0;
      })) << name;
      continue;
    }
    EXPECT_TRUE(listed.count(name)) << name << " is read but not listed by --help";
  }
}

TEST(SettingsHelp, HelpShowsEachDefaultAndNoSecret) {
  auto run = testsupport::runApp({"--help"});
  ASSERT_EQ(run.status, 0);
  engine::Settings defaults;
  zorpi::fillAppSettings(defaults);
  for (auto& s : zorpi::settingsHelp()) {
    SCOPED_TRACE(s.name);
    EXPECT_NE(run.output.find("  " + s.name + " "), std::string::npos);
    EXPECT_NE(run.output.find(s.defaultValue), std::string::npos);
    if (zorpi::isSecretSetting(s.name)) {
      EXPECT_EQ(s.defaultValue, "(secret)");
      EXPECT_EQ(run.output.find(defaults.get(s.name)), std::string::npos) << "a secret's value is never shown";
    }
  }
  for (auto& style : zorpi::MessageGalleryScene::stepNames()) EXPECT_NE(run.output.find(style), std::string::npos);
  EXPECT_NE(run.output.find("--verbose"), std::string::npos);
}

TEST(TerminalLog, PlainRunsAreQuietAndVerboseRunsTellEverything) {
  struct Case {
    const char* what;
    std::vector<std::string> extra;
    bool verbose;
  };
  for (const Case& c : {Case{"plain", {}, false}, Case{"--verbose", {"--verbose"}, true},
                        Case{"the setting", {"--set", "verbose=true"}, true}}) {
    SCOPED_TRACE(c.what);
    testsupport::TempDir dir;
    std::vector<std::string> args{"--headless", "--data-dir", dir.str("docs"), "--temp-dir", dir.str("tmp"),
                                  "--seconds",  "12"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    auto run = testsupport::runApp(args);
    ASSERT_EQ(run.status, 0) << run.output;
    // A line per scene change.
    EXPECT_NE(run.output.find("scene: startingSplash\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("scene: starting\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("scene: zorpiMainMenu\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("network: not connected"), std::string::npos);
    // The request log (the probe asks twice in 12 s) only in a verbose run.
    EXPECT_EQ(run.output.find("http: GET " + testsupport::kClosedProbeUrl) != std::string::npos, c.verbose)
        << run.output;
    if (!c.verbose) {
      std::istringstream lines(run.output);
      for (std::string line; std::getline(lines, line);)
        EXPECT_TRUE(line.rfind("scene: ", 0) == 0 || line.rfind("network: ", 0) == 0) << line;
    }
  }
}

}  // namespace
