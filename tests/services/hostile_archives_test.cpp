// Picture archives that hold more than pictures and subtitles: refused whole,
// the story's folder and the rest of the documents left byte for byte.
#include "tests/services/app_fixture.hpp"
#include "tests/support/tar_builder.hpp"
#include "tests/support/tree_snapshot.hpp"

using nettest::storyRecord;

namespace {

// Each test starts with a saved profile and two pictures in img0015 but no "03.jpg", so asking for
// that page has to fetch the archive.
class HostilePictureArchive : public nettest::AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    startMedia();
    state.networkConnected = true;
    saveProfile(engine::Table{{"settings", engine::Table::object()}, {"downloadedStories", engine::Table::object()}});
    nettest::writeFile(dir / "docs" / "img0015" / "low-01.jpg", "cover");
    nettest::writeFile(dir / "docs" / "img0015" / "07.jpg", "old page three");
  }
  // True says only that the download came to an end; whether the archive was taken is in
  // state.bundleDownloadSuccessful. False means that no download began or that runUntil gave up
  // waiting.
  bool fetchArchive() {
    zorpi::ImageOptions page;
    page.sceneID = 2;  // "03.jpg", not on the device
    if (net.downloads.selectImage(storyRecord(), page).status != "downloading") return false;
    return runUntil([&] { return !state.isDownloadingBundle; });
  }
};

TEST_F(HostilePictureArchive, AnythingButPlainPicturesAndSubtitlesRefusesTheArchive) {
  struct Case {
    const char* what;
    std::string name;
    // Tar's type flag: '0' is a regular file, '5' a directory.
    char type = '0';
  } cases[] = {
      {"the profile", "profiles"},
      {"a narration", "audio0015__es_cas_qx__x.mp3"},
      {"a record", "0015.conf"},
      {"a hidden picture", ".07.jpg"},
      {"a picture in a folder", "es/07.jpg"},
      {"a folder", "pictures/", '5'},
      {"a name with a blank", "page 07.jpg"},
  };
  const auto before = testsupport::treeSnapshot(dir / "docs");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The odd entry follows two good pictures. Code that wrote entries out while reading would
    // already have replaced "old page three" in 07.jpg on meeting it, and the snapshot would
    // differ.
    publish("0015.tar", nettest::TarBuilder()
                            .add("03.jpg", "new page two")
                            .add("07.jpg", "new page three")
                            .add(c.name, "x", c.type)
                            .add("audio0015__es_cas_qx__x.srt", "1\n")
                            .bytes());
    ASSERT_TRUE(fetchArchive());
    EXPECT_FALSE(state.bundleDownloadSuccessful);
    // This also keeps "03.jpg" absent, which the next round needs for its request to start a
    // download.
    EXPECT_EQ(testsupport::treeSnapshot(dir / "docs"), before);
  }
  // The same archive without the stranger lands.
  publish("0015.tar", nettest::TarBuilder()
                          .add("./03.jpg", "new page two")
                          .add("07.jpg", "new page three")
                          .add("low-03.png", "small")
                          .add("audio0015__es_cas_qx__x.srt", "1\n")
                          .bytes());
  ASSERT_TRUE(fetchArchive());
  // A leading "./" and a "low-" picture in PNG form do not count as strangers.
  EXPECT_TRUE(state.bundleDownloadSuccessful);
  EXPECT_EQ(nettest::readFile(dir / "docs" / "img0015" / "07.jpg"), "new page three");
  EXPECT_EQ(nettest::readFile(dir / "docs" / "img0015" / "low-03.png"), "small");
}

}  // namespace
