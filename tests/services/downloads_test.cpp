// Narration, catalogue and picture-archive downloads against the media
// server on loopback, with real files on both sides.
#include "app/entry.hpp"
#include "engine/archive/tar_extract.hpp"
#include "tests/services/app_fixture.hpp"
#include "tests/support/tar_builder.hpp"
#include "ui/message.hpp"

using engine::BaseDir;
using nettest::kNarration;
using nettest::kNarrationRemote;
using nettest::storyRecord;

namespace {

// An empty lang leaves the option at its default, whereas prefix and type are stored even when
// empty.
zorpi::ImageOptions pageOf(int page, std::string lang = "", std::string prefix = "", std::string type = "") {
  zorpi::ImageOptions o;
  o.sceneID = page;
  if (!lang.empty()) o.lang = lang;
  o.prefix = std::move(prefix);
  o.type = std::move(type);
  return o;
}

// Each test starts online, with the media server running and an empty profile. The list of
// downloaded stories begins as an empty array and gains a story's id as key only after a
// successful download.
class DownloadsTest : public nettest::AppFixture {
 protected:
  // The base set-up must run first: it fills the settings from which startMedia takes the
  // signature, and creates the folders that the server and the profile need.
  void SetUp() override {
    AppFixture::SetUp();
    startMedia();
    state.networkConnected = true;
    saveProfile(engine::Table{{"settings", engine::Table::object()}, {"downloadedStories", engine::Table::array()}});
  }
  // Downloads advance only while frames run. This gives up with false after 600 frames, and
  // returns true without running a frame when nothing is being fetched.
  bool fileDone() {
    return runUntil([&] { return !state.isDownloading; });
  }
  // Picture archives have a flag of their own, so waiting on isDownloading would not wait for
  // them.
  bool archiveDone() {
    return runUntil([&] { return !state.isDownloadingBundle; });
  }
  bool inDocs(const std::string& name) { return files.isFile(name, BaseDir::Documents); }
  bool inTemp(const std::string& name) { return files.exists(name, BaseDir::Temporary); }
  // Serves `reply` for the narration from the loopback server instead.
  void serveNarrationFromLoopback(const engine::LoopbackReply& reply) {
    // Some tests call this more than once, so start() has to succeed on a running server too, and
    // a new reply takes the place of the old one. The app stays pointed at the loopback server for
    // the rest of the test.
    ASSERT_TRUE(loopback.start());
    loopback.on("/" + kNarrationRemote, reply);
    rt.settings.set(zorpi::setting::kMediaServerUrl, loopback.url("/"));
  }
};

TEST(RemoteNames, NarrationNamesFollowTheServersScheme) {
  // The leading "audio" goes and underscores become hyphens, so "audio0015__es_cas_qx" turns into
  // "0015--es-cas-qx".
  EXPECT_EQ(zorpi::remoteMediaName(kNarration, "audio"), kNarrationRemote);
  EXPECT_EQ(zorpi::remoteMediaName("audio0342__en_bre_qf__audio_book.mp3", "audio"),
            "0342--en-bre-qf--audio-book.mp3");  // only the first "audio" goes
  EXPECT_EQ(zorpi::remoteMediaName("zorpiLibrary-v2011.tar", "normal"), "zorpiLibrary-v2011.tar");
}

TEST_F(DownloadsTest, NarrationIsFetchedUnderItsRemoteNameAndRecorded) {
  const std::string audio(50000, 'a');
  publish(kNarrationRemote, audio);
  auto record = storyRecord();
  rt.frame();
  // The virtual clock stands still between frames, so the start time stored by selectFile can be
  // compared exactly.
  double before = rt.clock.ms();
  auto answer = net.downloads.selectFile(kNarration, "audio", record);
  EXPECT_EQ(answer.status, "downloading");
  EXPECT_EQ(answer.path, "img0015/" + kNarration);
  EXPECT_EQ(answer.dir, BaseDir::Documents);
  EXPECT_TRUE(state.isDownloading);
  EXPECT_EQ(state.downloadStartTime, before);
  // A second lookup while it runs starts nothing new.
  EXPECT_EQ(net.downloads.selectFile(kNarration, "audio", record).status, "downloading");

  ASSERT_TRUE(fileDone());
  EXPECT_EQ(state.downloadResult, "success");
  // Comparing inside EXPECT_TRUE keeps 50000 characters out of the message when the test fails.
  EXPECT_TRUE(nettest::readFile(dir / "docs" / answer.path) == audio);
  EXPECT_FALSE(inTemp(kNarration));
  EXPECT_TRUE(files.isExcludedFromBackup(files.pathFor(answer.path)));
  EXPECT_DOUBLE_EQ(state.progressBarPercent, 100);
  EXPECT_GE(state.estimatedDownloadSpeed, 0);
  // The log shows the access query as "?...". A count of exactly one also proves that the second
  // lookup sent no request of its own.
  EXPECT_EQ(mediaLog.settledCount("GET /" + kNarrationRemote + "?... 200", 1), 1);
  // The recorded time equals the present one because runUntil stops before running another frame
  // once the download has ended.
  EXPECT_EQ(profile()["downloadedStories"]["0015"], (engine::Table{{"es-es", rt.clock.wallWhole()}}));

  auto again = net.downloads.selectFile(kNarration, "audio", record);
  EXPECT_EQ(again.status, "true");
  EXPECT_EQ(again.path, answer.path);
}

TEST_F(DownloadsTest, FilesOf800BytesOrLessAreFetchedAgainButNotSubtitles) {
  publish(kNarrationRemote, std::string(5000, 'n'));
  publish("zorpiLibrary-v2011.tar", std::string(5000, 'c'));
  // A file of 800 bytes counts as missing and one of 801 as present, whatever it contains. The
  // text row has only 40 bytes and is still accepted, since subtitles can be that short.
  struct Case {
    std::string name, kind, path;
    std::size_t size;
    std::string status;
  } cases[] = {
      {kNarration, "audio", "img0015/" + kNarration, 800, "downloading"},
      {kNarration, "audio", "img0015/" + kNarration, 801, "true"},
      {"zorpiLibrary-v2011.tar", "normal", "zorpiLibrary-v2011.tar", 800, "downloading"},
      {"zorpiLibrary-v2011.tar", "normal", "zorpiLibrary-v2011.tar", 12, "downloading"},
      {"01.srt", "text", "img0015/01.srt", 40, "true"},
  };
  for (const auto& c : cases) {
    nettest::writeFile(dir / "docs" / c.path, std::string(c.size, 'x'));
    auto answer = net.downloads.selectFile(c.name, c.kind, storyRecord());
    EXPECT_EQ(answer.status, c.status) << c.path << " " << c.size;
    EXPECT_EQ(answer.path, c.path);
    ASSERT_TRUE(fileDone());
    // A size of 5000 means that the published file replaced the small one; an accepted file keeps
    // the size written above.
    EXPECT_EQ(files.size(c.path), c.status == "true" ? c.size : 5000u) << c.path;
  }
}

TEST_F(DownloadsTest, ProgressWithAndWithoutASize) {
  engine::LoopbackReply sized;
  sized.body = std::string(1000000, 's');
  sized.chunkSize = 100000;
  // The pauses spread the ten chunks over several frames; without them the bar could jump straight
  // to its end.
  sized.chunkDelayMs = 5;
  engine::LoopbackReply unsized = sized;
  unsized.chunked = true;
  // A chunked reply does not announce its length, so there is no total to measure against and the
  // bar stops at 50 even though the download succeeds.
  for (const auto& [reply, lastPercent] : {std::pair{sized, 100.0}, std::pair{unsized, 50.0}}) {
    serveNarrationFromLoopback(reply);
    // The file from the first round has to go, or the lookup would answer "true" and fetch
    // nothing.
    files.remove("img0015/" + kNarration);
    state.progressBarPercent = 0;  // as the loading scene does when its bar appears
    std::vector<double> seen;
    ASSERT_EQ(net.downloads.selectFile(kNarration, "audio", storyRecord()).status, "downloading");
    ASSERT_TRUE(runUntil([&] {
      // The condition is checked once per frame, so only changes are kept and repeated values do
      // not count as steps.
      if (seen.empty() || seen.back() != state.progressBarPercent) seen.push_back(state.progressBarPercent);
      return !state.isDownloading;
    }));
    EXPECT_EQ(state.downloadResult, "success");
    EXPECT_DOUBLE_EQ(state.progressBarPercent, lastPercent);
    EXPECT_GT(seen.size(), 2u) << "progress came in steps";
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_GT(state.estimatedDownloadSpeed, 0);
  }
}

// A scene that follows the downloads, as the loading scene does, through its scope.
class FollowingScene : public engine::Scene {
 public:
  using Fn = engine::Listeners<zorpi::MediaProgress>::Fn;
  FollowingScene(zorpi::MediaDownloads& downloads, Fn fn) : downloads_(downloads), fn_(std::move(fn)) {}
  // Listening through the scope ties the listener to the scene's life, so the scene needs no
  // clean-up code of its own.
  void create(engine::SceneEvent&) override { scope().listen(downloads_.progress(), fn_); }

 private:
  zorpi::MediaDownloads& downloads_;
  Fn fn_;
};

TEST_F(DownloadsTest, ProgressReachesTheListenersOfASceneUntilItHasGone) {
  using Phase = zorpi::MediaProgress::Phase;
  struct Step {
    Phase phase;
    double percent;
    bool agreesWithTheAppWideValue;
  };
  // Each step also records whether the app-wide percentage already matched when the listener was
  // called. Checked after the download, the two could agree by chance.
  std::vector<Step> steps;
  rt.scenes.registerScene("loading", [&] {
    return std::make_unique<FollowingScene>(net.downloads, [&](const zorpi::MediaProgress& p) {
      EXPECT_EQ(p.file, kNarration);
      EXPECT_EQ(p.path, "img0015/" + kNarration);
      steps.push_back({p.phase, p.percent, p.percent == state.progressBarPercent});
    });
  });
  rt.scenes.registerScene("menu", [] { return std::make_unique<engine::Scene>(); });
  // The scene must be listening before the download starts, or the Began step would be missed.
  rt.scenes.gotoScene("loading");

  engine::LoopbackReply sized;
  sized.body = std::string(1000000, 's');
  sized.chunkSize = 100000;
  sized.chunkDelayMs = 5;
  engine::LoopbackReply broken;
  broken.status = 500;
  broken.body = std::string(5000, 'e');
  serveNarrationFromLoopback(sized);
  ASSERT_EQ(net.downloads.selectFile(kNarration, "audio", storyRecord()).status, "downloading");
  ASSERT_TRUE(fileDone());
  ASSERT_GT(steps.size(), 3u);
  EXPECT_EQ(steps.front().phase, Phase::Began);
  EXPECT_EQ(steps.back().phase, Phase::Succeeded);
  EXPECT_DOUBLE_EQ(steps.back().percent, 100);
  // The loop leaves out the first and last steps, which are Began and Succeeded; the rest must be
  // progress that never goes back.
  for (size_t i = 1; i + 1 < steps.size(); ++i) {
    EXPECT_EQ(steps[i].phase, Phase::Progress);
    EXPECT_GE(steps[i].percent, steps[i - 1].percent);
  }
  for (auto& step : steps) EXPECT_TRUE(step.agreesWithTheAppWideValue);

  // A failed download ends with its failure.
  steps.clear();
  files.remove("img0015/" + kNarration);
  loopback.on("/" + kNarrationRemote, broken);
  ASSERT_EQ(net.downloads.selectFile(kNarration, "audio", storyRecord()).status, "downloading");
  ASSERT_TRUE(fileDone());
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps.back().phase, Phase::Failed);

  // Once the scene has left, its listener has gone with it.
  rt.scenes.gotoScene("menu");
  // No frame runs between the scene change and this count, so the listener must be gone by the
  // time gotoScene returns.
  EXPECT_EQ(net.downloads.progress().size(), 0u);
  steps.clear();
  loopback.on("/" + kNarrationRemote, sized);
  // Nothing has to be removed first this time, because the failed download left no file.
  ASSERT_EQ(net.downloads.selectFile(kNarration, "audio", storyRecord()).status, "downloading");
  ASSERT_TRUE(fileDone());
  EXPECT_EQ(state.downloadResult, "success");
  EXPECT_TRUE(steps.empty());
}

// The cases share one fixture and run in order. The 404 row must come before the narration is
// published, and the last two rows leave the app pointed at the loopback server.
TEST_F(DownloadsTest, FailedDownloadsLeaveNothingBehind) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
  } cases[] = {
      {"404 from the media server", [] {}},
      {"403: the wrong access query",
       [&] {
         publish(kNarrationRemote, std::string(5000, 'a'));
         // The media server took its signature when it started, so changing the setting now makes
         // the app send a query that no longer matches.
         rt.settings.set(zorpi::setting::kUrlSignature, "?Expires=1&Signature=wrong&Key-Pair-Id=K");
       }},
      {"500",
       [&] {
         engine::LoopbackReply r;
         r.status = 500;
         // The error page is larger than 800 bytes, so if it were saved as narration, the size
         // check would not reveal it.
         r.body = std::string(5000, 'e');
         serveNarrationFromLoopback(r);
       }},
      {"a dropped connection",
       [&] {
         engine::LoopbackReply r;
         r.body = std::string(100000, 'd');
         r.drop = engine::LoopbackReply::Drop::AfterHeaders;
         // The connection breaks after 30000 of 100000 bytes, so a partial file must be cleaned up
         // as well.
         r.dropAfterBytes = 30000;
         serveNarrationFromLoopback(r);
       }},
  };
  for (const auto& c : cases) {
    c.arrange();
    ASSERT_EQ(net.downloads.selectFile(kNarration, "audio", storyRecord()).status, "downloading") << c.what;
    ASSERT_TRUE(fileDone()) << c.what;
    EXPECT_EQ(state.downloadResult, "failure") << c.what;
    EXPECT_FALSE(inDocs("img0015/" + kNarration)) << c.what;
    EXPECT_FALSE(inTemp(kNarration)) << c.what;
    // The path must also leave the set of running downloads, or a later lookup could take it for
    // one still under way.
    EXPECT_FALSE(net.downloads.isFetching("img0015/" + kNarration)) << c.what;
  }
  EXPECT_EQ(profile()["downloadedStories"], engine::Table::array());
}

TEST_F(DownloadsTest, AFailedMoveIsAFailure) {
  publish(kNarrationRemote, std::string(5000, 'a'));
  // A plain file holds the name of the story's folder, so the transfer itself succeeds and only
  // the move out of the temporary folder can fail.
  nettest::writeFile(dir / "docs" / "img0015", "a file where the story's folder should be");
  ASSERT_EQ(net.downloads.selectFile(kNarration, "audio", storyRecord()).status, "downloading");
  ASSERT_TRUE(fileDone());
  EXPECT_EQ(state.downloadResult, "failure");
  EXPECT_FALSE(inTemp(kNarration));
}

TEST_F(DownloadsTest, OfflineLookupsGoOnInSilentReading) {
  // A connection state that is not known yet is treated just like being offline.
  for (std::optional<bool> connected : {std::optional<bool>(), std::optional<bool>(false)}) {
    state.networkConnected = connected;
    state.offlineModeEnabled = false;
    state.textMode = "auto";
    auto file = net.downloads.selectFile(kNarration, "audio", storyRecord("en-uk"));
    EXPECT_EQ(file.status, "true");
    EXPECT_EQ(file.path, kNarration);  // the bare name, outside the story's folder
    EXPECT_EQ(file.dir, BaseDir::Documents);
    EXPECT_TRUE(state.offlineModeEnabled);
    EXPECT_EQ(state.textMode, "scroll");

    state.offlineModeEnabled = false;
    auto image = net.downloads.selectImage(storyRecord(), pageOf(3, "en-uk"));
    EXPECT_EQ(image.status, "true");
    // Page 3 is the third picture, 07.jpg, and the language in the options wins over the record's
    // "es-es", which adds "en-". The status is "true" although no such file exists, so the caller
    // carries on. This lookup is also the one that turns offline mode on, so its own answer still
    // has the full-size name.
    EXPECT_EQ(image.path, "img0015/en-07.jpg");
    // Once offline, pictures are the low-resolution copies.
    image = net.downloads.selectImage(storyRecord(), pageOf(3, "en-uk"));
    EXPECT_EQ(image.path, "img0015/low-en-07.jpg");
    EXPECT_EQ(image.dir, BaseDir::Documents);
  }
  EXPECT_TRUE(http.sent().empty());
}

TEST_F(DownloadsTest, OfflineNoticeShowsOncePerMenuLoad) {
  zorpi::RandomSource random;
  zorpi::ButtonKit buttons(rt, state, random);
  zorpi::PointsCounters counters(rt, state, buttons);
  zorpi::MessageService messages(rt, state, buttons, counters, random);
  net.downloads.setOfflineNotice(zorpi::messageNotice(messages));
  state.networkConnected = false;

  // Unset (the menu never loaded): no notice.
  net.downloads.selectFile(kNarration, "audio", storyRecord());
  EXPECT_FALSE(messages.currentMessage());

  state.zorpiNoNetworkMessageDisplayed = false;  // the main menu loaded
  net.downloads.selectFile(kNarration, "audio", storyRecord());
  ASSERT_TRUE(messages.currentMessage());
  EXPECT_EQ(state.messageStatus, "waiting");
  EXPECT_EQ(state.zorpiNoNetworkMessageDisplayed, true);
  // The message needs 3500 ms in all, so 4000 leaves some room for the steps of the frames.
  runForMs(4000);  // shown 2000 ms, hidden over 1500 ms
  EXPECT_FALSE(messages.currentMessage());
  EXPECT_EQ(state.messageStatus, "cancel");

  net.downloads.selectFile(kNarration, "audio", storyRecord());
  EXPECT_FALSE(messages.currentMessage()) << "shown once per menu load";
  state.zorpiNoNetworkMessageDisplayed = false;
  net.downloads.selectFile(kNarration, "audio", storyRecord());
  EXPECT_TRUE(messages.currentMessage());
}

TEST_F(DownloadsTest, PicturesAreFoundByLanguageAndDirectory) {
  nettest::writeFile(dir / "res" / "img0015" / "07.jpg", "shipped");
  nettest::writeFile(dir / "docs" / "img0015" / "en-09.jpg", "downloaded");
  nettest::writeFile(dir / "docs" / "img0015" / "mask03.png", "mask");
  // Pages count from 1 in the record's picture list, so page 4 is 09.jpg. An English variant tries
  // the "en-" copy first and falls back on the common picture. A mask takes the number of its
  // page's picture but is a png, so page 2, 03.jpg, gives mask03.png.
  struct Case {
    zorpi::ImageOptions options;
    std::string path;
    BaseDir dirFound;
  } cases[] = {
      {pageOf(3, "es-es"), "img0015/07.jpg", BaseDir::Resource},
      {pageOf(3, "en-us"), "img0015/07.jpg", BaseDir::Resource},  // no English copy: the common one
      {pageOf(4, "en-uk"), "img0015/en-09.jpg", BaseDir::Documents},
      {pageOf(2, "es-lat", "mask"), "img0015/mask03.png", BaseDir::Documents},
  };
  for (const auto& c : cases) {
    auto answer = net.downloads.selectImage(storyRecord(), c.options);
    EXPECT_EQ(answer.status, "true") << c.path;
    EXPECT_EQ(answer.path, c.path);
    EXPECT_EQ(answer.dir, c.dirFound) << c.path;
  }
  EXPECT_FALSE(state.offlineModeEnabled);
  state.sceneId = 3;
  state.zorpiLang = "es-es";
  EXPECT_EQ(net.downloads.selectImage(storyRecord()).path, "img0015/07.jpg");  // app-wide page and variant

  // A missing picture that may not be downloaded, or a missing mask: the offline answer.
  for (const auto& options : {pageOf(1, "", "", "check"), pageOf(1, "", "mask")}) {
    // The lookup of the previous round switched offline mode on, so both values are reset to show
    // that this one switches them again.
    state.offlineModeEnabled = false;
    state.textMode = "auto";
    auto answer = net.downloads.selectImage(storyRecord(), options);
    EXPECT_EQ(answer.status, "true");
    EXPECT_EQ(answer.path, "img0015/" + options.prefix + (options.prefix == "mask" ? "01.png" : "01.jpg"));
    EXPECT_TRUE(state.offlineModeEnabled);
    EXPECT_EQ(state.textMode, "scroll");
  }
  EXPECT_TRUE(http.sent().empty());
}

TEST_F(DownloadsTest, PictureArchiveIsUnpackedInTheSameCallbackAndCleanedUpLater) {
  // This cover is already in place and must be replaced by the copy in the archive, as the check
  // on "small page one" shows.
  nettest::writeFile(dir / "docs" / "img0015" / "low-01.jpg", "cover from the catalogue");
  publish("0015.tar",
          nettest::TarBuilder()
              .add("01.jpg", "page one")
              .add("low-01.jpg", "small page one")
              .add("07.jpg", "page three")
              .add("audio0015__es_cas_qx__la_estrella_dormilona.srt", "1\n00:00:00,000 --> 00:00:01,000\nHola\n\n")
              .bytes());
  auto answer = net.downloads.selectImage(storyRecord(), pageOf(3));
  EXPECT_EQ(answer.status, "downloading");
  // One missing page fetches the archive of the whole story, and the answer names that archive,
  // not the picture. A lookup of another page meanwhile joins the same download.
  EXPECT_EQ(answer.path, "img0015/0015.tar");
  EXPECT_TRUE(state.isDownloadingBundle);
  EXPECT_EQ(net.downloads.selectImage(storyRecord(), pageOf(1)).status, "downloading");

  bool inPlaceWhenDone = false;
  ASSERT_TRUE(runUntil([&] {
    // The files are checked at the first moment the flag is seen cleared. A scene that waits for
    // the flag may open its picture at once, so unpacking must be finished by then.
    if (!state.isDownloadingBundle) inPlaceWhenDone = inDocs("img0015/07.jpg") && inDocs("img0015/01.jpg");
    return !state.isDownloadingBundle;
  }));
  EXPECT_TRUE(inPlaceWhenDone);
  EXPECT_TRUE(state.bundleDownloadSuccessful);
  EXPECT_EQ(mediaLog.settledCount("GET /0015.tar?... 200", 1), 1);
  EXPECT_EQ(nettest::readFile(dir / "docs" / "img0015" / "low-01.jpg"), "small page one");
  EXPECT_TRUE(files.isExcludedFromBackup(files.pathFor("img0015/07.jpg")));
  EXPECT_EQ(profile()["downloadedStories"]["0015"], (engine::Table{{"bundle", rt.clock.wallWhole()}}));
  EXPECT_EQ(net.downloads.selectFile("audio0015__es_cas_qx__la_estrella_dormilona.srt", "text", storyRecord()).status,
            "true");

  const double unpackedAt = rt.clock.ms();
  // The archive stays in the temporary folder for 10000 ms after unpacking, so at 9800 it must
  // still be there. The wait below allows one frame more, since time moves in whole frames.
  runForMs(9800);
  EXPECT_TRUE(inTemp("0015.tar"));
  runUntil([&] { return rt.clock.ms() > unpackedAt + 10000 + engine::Runtime::kFrameMs; });
  EXPECT_FALSE(inTemp("0015.tar"));

  auto found = net.downloads.selectImage(storyRecord(), pageOf(3));
  EXPECT_EQ(found.status, "true");
  EXPECT_EQ(found.path, "img0015/07.jpg");
}

TEST_F(DownloadsTest, ABadArchiveLeavesTheStoryFolderAsItWas) {
  nettest::writeFile(dir / "docs" / "img0015" / "low-01.jpg", "cover");
  // The last two archives begin with a good picture, so refusing the second entry is not enough:
  // the first must not remain either. Seen from img0015, "../evil.jpg" would land directly in the
  // documents folder, where the check below looks for it. Type '2' marks a symbolic link in a tar
  // header.
  struct Case {
    const char* what;
    std::string archive;  // empty: not on the server (404)
  } cases[] = {
      {"no archive on the server", ""},
      {"not an archive", std::string(4000, 'z')},
      {"an entry that climbs out", nettest::TarBuilder().add("07.jpg", "x").add("../evil.jpg", "x").bytes()},
      {"a link", nettest::TarBuilder().add("07.jpg", "x").add("link.jpg", "", '2', "/etc/passwd").bytes()},
  };
  for (const auto& c : cases) {
    // The archive of the previous row must not be served again to a row that expects a 404.
    std::filesystem::remove(dir / "media" / "0015.tar");
    if (!c.archive.empty()) publish("0015.tar", c.archive);
    // Every row asks for page 3 again. If an earlier row had left 07.jpg behind, the answer would
    // be "true" instead.
    ASSERT_EQ(net.downloads.selectImage(storyRecord(), pageOf(3)).status, "downloading") << c.what;
    ASSERT_TRUE(archiveDone()) << c.what;
    EXPECT_FALSE(state.bundleDownloadSuccessful) << c.what;
    EXPECT_EQ(files.list("img0015"), (std::vector<std::string>{"low-01.jpg"})) << c.what;
    EXPECT_FALSE(std::filesystem::exists(dir / "docs" / "evil.jpg")) << c.what;
    // A refused archive is deleted by the time the download is reported over, without the ten
    // seconds that a good one stays.
    EXPECT_FALSE(inTemp("0015.tar")) << c.what;
  }
  EXPECT_EQ(profile()["downloadedStories"], engine::Table::array());
}

}  // namespace
