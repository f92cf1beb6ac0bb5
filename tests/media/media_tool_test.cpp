// The media command of zorpidata, run as a program: what it writes, what it
// refuses, what it takes from its cache, and its check of the build's sample
// stories.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/data/json.hpp"
#include "engine/io/file_ops.hpp"
#include "tests/support/run_binary.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;

// Runs the built command as a child process on stories written into a temporary folder, then
// compares its exit status, its output and the files left in the out folder with what is expected.
// The fixture writes a record and a texts file per story, make() runs the command over them and
// served() lists the result. Inputs, output and cache lie under one temporary directory, so a
// second make() in a test finds the cache of the first. The last test makes nothing and checks
// media already in the build folder.
const std::string kTool = ZC_BUILD_DIR "/zorpidata";

// Goes through the shell, so each argument is quoted by itself, and stderr is joined to stdout so
// that a refusal can be searched for in the one output string.
testsupport::RunResult runTool(const std::vector<std::string>& args) {
  std::string cmd = testsupport::shellQuote(kTool);
  for (const auto& a : args) cmd += " " + testsupport::shellQuote(a);
  cmd += " 2>&1";
  testsupport::RunResult r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
  // The pipe has been read to its end by now, so the child is not cut off while writing. A child
  // ended by a signal counts as -1, which matches neither the 0 nor the 1 the tests expect.
  const int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

void writeJson(const fs::path& path, const std::string& json) {
  fs::create_directories(path.parent_path());
  // The stream is a temporary and closes at the end of this statement, so the text is written out
  // before the command starts.
  std::ofstream(path) << json;
}

// Two small stories of one Spanish narration each, in a records and a texts folder.
class MediaTool : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(kTool)) GTEST_SKIP() << "zorpidata is not built";
    // The page list counts cues from the start of the narration: in [2, 3] page 1 ends after cue
    // 2, the title and one line, and page 2 after cue 3.
    for (const std::string id : {"9001", "9002"}) {
      writeJson(dir / "records" / (id + ".json"), R"({"id": ")" + id + R"(",
        "zorpiLang": {"es-lat": "audio)" + id + R"(__es_lat_qz__la_nube.mp3"},
        "zorpiPageEndLine": {"es-lat": [2, 3]},
        "zorpiTitle": {"es-es": "La nube", "es-lat": "La nube", "en-us": "The Cloud", "en-us-b": "The Cloud", "en-uk": "The Cloud"},
        "zorpiImages": ["01.jpg", "02.jpg"]})");
      writeTexts(id, "y la niña la abrazó.");
    }
  }
  // The last line has to remain a single cue, since the record leaves page 2 just one.
  void writeTexts(const std::string& id, const std::string& lastLine) {
    writeJson(dir / "texts" / (id + ".json"), R"({"id": ")" + id + R"(", "pages": [
      {"scene": "sky, day: cloud", "es": ["Había una nube."]},
      {"scene": "meadow, dusk: girl, cloud", "es": [")" +
                                                  lastLine + R"("]}]})");
  }
  testsupport::RunResult make(const std::string& stories) {
    return runTool({"media", "--records", dir.str("records"), "--texts", dir.str("texts"), "--out", dir.str("out"),
                    "--cache", dir.str("cache"), "--resources", ZC_RESOURCE_DIR, "--stories", stories, "-j", "2"});
  }
  std::vector<std::string> served() const {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code a missing out folder yields an empty list instead of an exception.
    // Directory order is unspecified, hence the sort; "9001--" precedes "9001.tar" because '-'
    // sorts before '.'.
    for (const auto& e : fs::directory_iterator(dir / "out", ec)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  testsupport::TempDir dir;
};

TEST_F(MediaTool, ServesEachArchiveAndNarrationFlatUnderItsRemoteName) {
  auto r = make("9001,9002");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(served(), (std::vector<std::string>{"9001--es-lat-qz--la-nube.mp3", "9001.tar",
                                                "9002--es-lat-qz--la-nube.mp3", "9002.tar"}));
  auto check = runTool({"media", "--check", dir.str("out"), "--records", dir.str("records")});
  EXPECT_EQ(check.status, 0) << check.output;
  // Three cues in each of two stories make the 6.
  EXPECT_NE(check.output.find("2 stories checked, 6 cues heard"), std::string::npos) << check.output;
}

TEST_F(MediaTool, ARerunCopiesFromTheCacheAndAChangedLineRemakesOnlyItsNarration) {
  ASSERT_EQ(make("9001").status, 0);
  const auto archive = engine::readWholeFile(dir / "out" / "9001.tar");
  const auto narration = engine::readWholeFile(dir / "out" / "9001--es-lat-qz--la-nube.mp3");
  // With the out folder gone, only the cache remains of what the first run made.
  fs::remove_all(dir / "out");

  auto again = make("9001");
  ASSERT_EQ(again.status, 0) << again.output;
  EXPECT_NE(again.output.find("(0 made, 7 files from the cache)"), std::string::npos) << again.output;
  EXPECT_EQ(engine::readWholeFile(dir / "out" / "9001.tar"), archive);
  EXPECT_EQ(engine::readWholeFile(dir / "out" / "9001--es-lat-qz--la-nube.mp3"), narration);

  writeTexts("9001", "y la niña la abrazó fuerte.");
  auto changed = make("9001");
  ASSERT_EQ(changed.status, 0) << changed.output;
  EXPECT_NE(changed.output.find("(1 made, 4 files from the cache)"), std::string::npos) << changed.output;
  EXPECT_NE(engine::readWholeFile(dir / "out" / "9001.tar"), archive);  // its subtitle file changed
}

TEST_F(MediaTool, BadInputNamesTheStoryWritesNothingOfItAndFails) {
  struct Case {
    const char* what;
    std::function<void()> spoil;
    const char* stories;
    const char* message;
  } cases[] = {
      {"a page missing",
       [&] {
         writeJson(dir / "texts" / "9002.json",
                   R"({"id": "9002", "pages": [{"scene": "sky, day: cloud", "es": ["Una."]}]})");
       },
       "9001,9002", "story 9002: the texts have 1 pages, the record 2"},
      {"a language missing",
       [&] {
         writeJson(dir / "texts" / "9002.json",
                   R"({"id": "9002", "pages": [{"scene": "sky, day: cloud"}, {"scene": "sky, day: cloud"}]})");
       },
       "9001,9002", "story 9002, variant es-lat, page 1: no \"es\" lines"},
      {"no texts at all", [&] { fs::remove(dir / "texts" / "9002.json"); }, "9001,9002", "story 9002: no page texts"},
      {"a narration name that is not plain",
       [&] {
         std::string error;
         auto r = engine::readJsonFile(dir.str("records/9002.json"), error).value();
         r["zorpiLang"]["es-lat"] = "sub/audio9002.mp3";
         writeJson(dir / "records" / "9002.json", r.dump());
       },
       "9001,9002", "story 9002, variant es-lat: the narration name \"sub/audio9002.mp3\" is not a plain .mp3 name"},
      {"an id not of four digits", [] {}, "9001,92", "story \"92\": the id is not four digits"},
  };
  for (const auto& c : cases) {
    // Writes both stories afresh, undoing the previous case; otherwise a removed texts file would
    // still be missing in the next one. The cache stays from case to case.
    SetUp();
    // Clears the last case's files, so that served() shows what this run wrote.
    fs::remove_all(dir / "out");
    c.spoil();
    auto r = make(c.stories);
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.what << ":\n" << r.output;
    // The good story is served all the same; nothing of the bad one is.
    EXPECT_EQ(served(), (std::vector<std::string>{"9001--es-lat-qz--la-nube.mp3", "9001.tar"})) << c.what;
  }
}

// The build made the sample stories' media into the media server's folder.
TEST(SampleMedia, TheBuildsSampleStoriesPassTheCheck) {
  if (!fs::exists(kTool)) GTEST_SKIP() << "zorpidata is not built";
  auto r = runTool(
      {"media", "--check", ZC_BUILD_DIR "/media", "--records", ZC_SOURCE_DIR "/mediapacks", "--stories", "sample"});
  EXPECT_EQ(r.status, 0) << r.output;
  // The totals are exact, so a sample story or cue added or removed must be followed here.
  EXPECT_NE(r.output.find("4 stories checked, 1035 cues heard"), std::string::npos) << r.output;
}

}  // namespace
