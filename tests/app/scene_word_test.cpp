// The development entry points of every screen, through the binary: the
// script's "scene" word, held for the start gate or carried out at once, and
// --set firstScene.
#include "app/scene_word.hpp"

#include <gtest/gtest.h>

#include "tests/app/startup/startup_fixture.hpp"

namespace {

using Json = nlohmann::ordered_json;

// One row: the words that follow "scene" in a script line, and what parsing them must give. With
// ok false, name and params are not compared.
struct ParseCase {
  std::vector<std::string> args;
  bool ok;
  std::string name;
  Json params;
};

class SceneWordParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(SceneWordParse, NameThenAnOptionalJsonObject) {
  const ParseCase& c = GetParam();
  auto word = zorpi::parseSceneWord(c.args);
  ASSERT_EQ(word.ok(), c.ok) << word.error();
  // A refused word holds only an error, so the test returns before it reads the name and
  // parameters.
  if (!c.ok) {
    EXPECT_FALSE(word.error().empty());
    return;
  }
  EXPECT_EQ(word->name, c.name);
  EXPECT_EQ(word->params, c.params);
}

// JSON that contains blanks arrives cut into several words, which the parser has to join again:
// the four pieces after "loading" in the second row make one object with id and lang. A name alone
// gives an empty object. The refused rows are no name at all, an object cut short, and valid JSON
// that is an array, not an object.
INSTANTIATE_TEST_SUITE_P(Words, SceneWordParse,
                         ::testing::Values(ParseCase{{"loading"}, true, "loading", Json::object()},
                                           ParseCase{{"loading", "{\"id\":", "\"0015\",", "\"lang\":", "\"es-es\"}"},
                                                     true,
                                                     "loading",
                                                     Json{{"id", "0015"}, {"lang", "es-es"}}},
                                           ParseCase{{}, false, "", {}},
                                           ParseCase{{"loading", "{\"id\":"}, false, "", {}},
                                           ParseCase{{"loading", "[1,", "2]"}, false, "", {}}));

// One offline run of the binary with a script; its state dump.
struct AppRun {
  Json dump;
  std::string output;
};

AppRun runWith(const std::vector<std::string>& scriptLines, const std::vector<std::string>& extraArgs = {},
               double seconds = 6) {
  testsupport::TempDir dir;
  auto args = startuptest::offlineArgs(dir);
  std::string text;
  for (auto& l : scriptLines) text += l + "\n";
  args.insert(args.end(), {"--script", dir.write("script.txt", text), "--seconds", std::to_string(seconds)});
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  auto r = testsupport::runApp(args);
  // A fatal ASSERT cannot be used in a function that returns a value, so callers check that the
  // dump is an object before they read it.
  EXPECT_EQ(r.status, 0) << r.output;
  return {testsupport::readJson(dir.str("state.json")), r.output};
}

// Names in the order the scenes were asked for, whether or not the change was carried out. The
// dump is const here, so the "sceneRequests" key must exist.
std::vector<std::string> requestedNames(const Json& dump) {
  std::vector<std::string> names;
  for (auto& r : dump["sceneRequests"]) names.push_back(r["name"]);
  return names;
}

TEST(SceneWord, BeforeTheGateOpensTheGateLeadsThereWithTheParameters) {
  AppRun run = runWith({"0 scene messageGallery {\"from\": \"script\"}"});
  ASSERT_TRUE(run.dump.is_object()) << run.output;
  EXPECT_EQ(run.dump["scene"], "messageGallery");
  // The word adds no request of its own: it replaces the main menu as the gate's target, and the
  // gate's cross fade of 1000 stays.
  EXPECT_EQ(requestedNames(run.dump), (std::vector<std::string>{"startingSplash", "starting", "messageGallery"}));
  const Json& gate = run.dump["sceneRequests"][2];
  EXPECT_EQ(gate["effect"], "crossFade");
  EXPECT_EQ(gate["time"], 1000);
  EXPECT_EQ(gate["params"], (Json{{"from", "script"}}));
  EXPECT_TRUE(gate["done"]);
  EXPECT_TRUE(run.dump["screens"]["startup"]["gateOpened"]);
  EXPECT_TRUE(run.dump["scriptErrors"].empty()) << run.dump["scriptErrors"];
}

TEST(SceneWord, AfterTheGateOpensTheSceneChangesAtOnce) {
  // The gate opens a little after 3 s; the main menu is not built yet, so the
  // app waits on "starting" until the word comes.
  AppRun run = runWith({"4500 scene messageGallery {\"n\": 1}"});
  ASSERT_TRUE(run.dump.is_object()) << run.output;
  EXPECT_EQ(run.dump["scene"], "messageGallery");
  EXPECT_EQ(requestedNames(run.dump),
            (std::vector<std::string>{"startingSplash", "starting", "zorpiMainMenu", "messageGallery"}));
  const Json& word = run.dump["sceneRequests"][3];
  // No effect, unlike the gate's cross fade: this request came straight from the script word.
  EXPECT_EQ(word["effect"], "");
  EXPECT_EQ(word["params"], (Json{{"n", 1}}));
  EXPECT_TRUE(word["done"]);
  // The gate did ask for the menu, but that change was never carried out.
  EXPECT_FALSE(run.dump["sceneRequests"][2]["done"]);
  // Neither the parameters nor a setting names a style here, so this is the gallery's default.
  EXPECT_EQ(run.dump["screens"]["gallery"]["style"], "flying");
}

TEST(SceneWord, AnUnknownSceneOrBadParametersAreRefusedWithAnErrorLine) {
  AppRun run = runWith({"0 scene nowhere", "100 scene messageGallery {oops"});
  ASSERT_TRUE(run.dump.is_object()) << run.output;
  // Must hold before the two entries are read by index. Errors are indexed from 0, script lines
  // counted from 1.
  ASSERT_EQ(run.dump["scriptErrors"].size(), 2u) << run.dump["scriptErrors"];
  EXPECT_EQ(run.dump["scriptErrors"][0], "script line 1: scene: no scene named \"nowhere\"");
  EXPECT_NE(run.dump["scriptErrors"][1].get<std::string>().find("script line 2: scene messageGallery:"),
            std::string::npos);
  // Neither changed where the gate leads.
  EXPECT_EQ(requestedNames(run.dump), (std::vector<std::string>{"startingSplash", "starting", "zorpiMainMenu"}));
}

// With the gallery as first scene there is no gate to hold the word, so at 500 ms the same scene
// is requested a second time, now with parameters. The 1 s run leaves time for that.
TEST(SceneWord, WithoutTheStartUpTheSceneChangesAtOnce) {
  AppRun run = runWith({"500 scene messageGallery {\"again\": true}"}, {"--set", "firstScene=messageGallery"}, 1);
  ASSERT_TRUE(run.dump.is_object()) << run.output;
  EXPECT_EQ(requestedNames(run.dump), (std::vector<std::string>{"messageGallery", "messageGallery"}));
  EXPECT_EQ(run.dump["sceneRequests"][1]["params"], (Json{{"again", true}}));
}

// Half a second is enough, since only the log line and the first scene request are checked.
TEST(FirstScene, AnUnknownNameIsLoggedBeforeTheStartUpRuns) {
  AppRun run = runWith({}, {"--set", "firstScene=nowhere"}, 0.5);
  ASSERT_TRUE(run.dump.is_object()) << run.output;
  EXPECT_NE(run.output.find("firstScene: no scene named \"nowhere\"; starting with \"startingSplash\""),
            std::string::npos)
      << run.output;
  EXPECT_EQ(run.dump["sceneRequests"][0]["name"], "startingSplash");
}

}  // namespace
