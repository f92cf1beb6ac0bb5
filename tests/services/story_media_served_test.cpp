// A story's media as the app fetches them from the zorpi-servers program:
// the picture archive unpacked into the story's folder, the narration under
// its local name.
#include "app_fixture.hpp"
#include "engine/archive/tar_extract.hpp"
#include "services/story_record.hpp"
#include "tests/support/servers_process.hpp"

namespace {

namespace fs = std::filesystem;

const fs::path kSampleMedia = ZC_BUILD_DIR "/media";

// Each test gets its own running server and a folder holding copies of the sample files, so the
// app fetches over a real connection and the build's files stay untouched.
class StoryMediaServed : public nettest::AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    // Skipping in SetUp keeps the test body from running, but TearDown still runs, so stopping a
    // server that was never started has to work.
    if (!fs::exists(nettest::ServersProcess::program()) || !fs::exists(kSampleMedia / "0015.tar"))
      GTEST_SKIP() << "the servers or the sample media are not built";
    // The story's files as the build made them, served by the program.
    std::string error;
    record = engine::readJsonFile(ZC_SOURCE_DIR "/mediapacks/0015.json", error).value();
    record["lang"] = "es-es";
    fs::copy_file(kSampleMedia / "0015.tar", dir / "media" / "0015.tar");
    // The server knows a narration by its remote name, while the record lists the local one, so
    // the copies are made under the translated name.
    for (auto& [variant, name] : record["zorpiLang"].items()) {
      const std::string remote = zorpi::remoteMediaName(name.get<std::string>(), "audio");
      fs::copy_file(kSampleMedia / remote, dir / "media" / remote);
    }
    ASSERT_TRUE(servers.start(dir / "media", dir.path()));
    // The address is read after the start and then stored in the settings, because the download
    // code takes it from there.
    mediaUrl = servers.mediaUrl;
    rt.settings.set(zorpi::setting::kMediaServerUrl, mediaUrl);
    // The state is set by hand, since the tests do not wait for a probe to report a connection.
    state.networkConnected = true;
    saveProfile(engine::Table{{"settings", engine::Table::object()}, {"downloadedStories", engine::Table::array()}});
  }
  void TearDown() override {
    servers.stop();
    AppFixture::TearDown();
  }
  zorpi::ImageOptions page(int n, const std::string& lang = "es-es") {
    zorpi::ImageOptions o;
    o.sceneID = n;
    o.lang = lang;
    return o;
  }

  nettest::ServersProcess servers;
  std::string mediaUrl;
  engine::Table record;
};

// One request for page 1 brings the whole archive. The folder must then hold two files for each
// picture, the plain and the "low-" one, and a subtitle file for each narrated variant.
TEST_F(StoryMediaServed, ThePictureArchiveBringsEveryPictureAndSubtitleFile) {
  auto first = net.downloads.selectImage(record, page(1));
  ASSERT_EQ(first.status, "downloading");
  EXPECT_EQ(first.path, "img0015/0015.tar");
  // The flag clears when the work ends, with or without success, so the result is checked
  // separately.
  ASSERT_TRUE(runUntil([&] { return !state.isDownloadingBundle; }));
  EXPECT_TRUE(state.bundleDownloadSuccessful);

  std::set<std::string> expected;
  for (const auto& image : record["zorpiImages"]) {
    expected.insert(image.get<std::string>());
    expected.insert("low-" + image.get<std::string>());
  }
  for (auto& [variant, name] : record["zorpiLang"].items())
    expected.insert(zorpi::subtitleFileFor(name.get<std::string>()));
  std::set<std::string> found;
  for (const auto& e : fs::directory_iterator(dir / "docs" / "img0015")) found.insert(e.path().filename().string());
  // Comparing whole sets also catches files too many: the archive itself was stored in this folder
  // and must be gone after unpacking.
  EXPECT_EQ(found, expected);

  // Every page is now found in the story's folder, in either language:
  // pictures carry no words, so English pages take the plain names.
  for (int n = 1; n <= int(record["zorpiImages"].size()); ++n)
    for (const std::string lang : {"es-es", "en-uk"}) {
      auto found = net.downloads.selectImage(record, page(n, lang));
      // The status is a text: "true" means the file is already there, and "downloading" would mean
      // that another request had started.
      EXPECT_EQ(found.status, "true") << n << " " << lang;
      EXPECT_EQ(found.path, "img0015/" + record["zorpiImages"][size_t(n - 1)].get<std::string>()) << n << " " << lang;
    }
  const std::string srt = zorpi::subtitleFileFor(record["zorpiLang"]["es-es"].get<std::string>());
  // The subtitles came with the pictures, so asking for them finds the file at once.
  auto subtitles = net.downloads.selectFile(srt, "text", record);
  EXPECT_EQ(subtitles.status, "true");
  EXPECT_EQ(subtitles.path, "img0015/" + srt);
}

TEST_F(StoryMediaServed, TheNarrationArrivesUnderItsLocalNameWithItsSize) {
  const std::string local = record["zorpiLang"]["es-es"].get<std::string>();
  const std::string remote = zorpi::remoteMediaName(local, "audio");
  auto answer = net.downloads.selectFile(local, "audio", record);
  ASSERT_EQ(answer.status, "downloading");
  ASSERT_TRUE(runUntil([&] { return !state.isDownloading; }));
  EXPECT_EQ(state.downloadResult, "success");
  // The file is stored under the local name but must match the remote one byte for byte.
  EXPECT_EQ(nettest::readFile(dir / "docs" / "img0015" / local), nettest::readFile(kSampleMedia / remote));
  // The server named the size, so the bar reached its end by bytes.
  EXPECT_DOUBLE_EQ(state.progressBarPercent, 100);

  // This request goes around the app to see the headers themselves. Without a correct length the
  // progress could not be worked out from the bytes received.
  auto direct = nettest::fetch(mediaUrl + remote + signature());
  EXPECT_EQ(direct.status, 200);
  EXPECT_EQ(engine::findHeader(direct.headers, "Content-Length"), std::to_string(fs::file_size(kSampleMedia / remote)));
  EXPECT_EQ(engine::findHeader(direct.headers, "Content-Type"), "audio/mpeg");
}

}  // namespace
