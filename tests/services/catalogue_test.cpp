/*
 * Checks the built-in story catalogue in three forms: as built in memory, as saved and read back
 * under a version, and as packed in the shipped tar archive. Reading goes through getZorpiLibrary,
 * which loads the versioned table, drops entries that are not valid stories and answers nullopt
 * when there is nothing it can use. The archive test first lists the tar directly with libarchive,
 * then lets the app unpack the same file and read the tables back.
 */
#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include "services/profile.hpp"
#include "tests/support/data_fixture.hpp"

using namespace datatest;

TEST(Catalogue, BuiltInHasItsStoriesAndFlags) {
  Table list = zorpi::builtInStoriesList();
  EXPECT_EQ(list["storiesFiles"].size(), 43u);
  EXPECT_EQ(list["zorpiFlags"].size(), 5u);
  EXPECT_EQ(list["zorpiFlags"]["en-us"], "us.png");
  EXPECT_EQ(list["zorpiFlags"]["en-us-b"], "us.png");
  // Here each id names a record equal to itself; only a delivered catalogue may map it to another
  // name.
  for (auto& [id, base] : list["storiesFiles"].items()) EXPECT_EQ(base, id);
  EXPECT_FALSE(list["storiesFiles"].contains("0133"));
  EXPECT_FALSE(list["storiesFiles"].contains("0205"));
  // The records folder describes the same catalogue.
  auto shipped = engine::decodeJson(readFile(kRecordsDir + "/catalogue.json"));
  ASSERT_TRUE(shipped);
  EXPECT_EQ((*shipped)["storiesList"], list);
}

TEST(Catalogue, SaveThenReadGivesTheSameCatalogue) {
  DataWorld w;
  // With true as the last argument the call also saves the built-in catalogue under this version.
  // The calls below leave it out and only read, so v2099 stays absent.
  auto written = zorpi::getZorpiLibrary(*w.ctx, "storiesList", "v2011", true);
  ASSERT_TRUE(written);
  EXPECT_EQ(*written, zorpi::builtInStoriesList());
  auto file = zorpi::loadTable(*w.ctx, "zorpiLibrary-v2011");
  ASSERT_TRUE(file);
  EXPECT_EQ(file->size(), 1u);
  EXPECT_TRUE(file->contains("storiesList"));
  EXPECT_EQ(zorpi::getZorpiLibrary(*w.ctx, "storiesList", "v2011"), written);
  EXPECT_EQ(zorpi::getZorpiLibrary(*w.ctx, "storiesList", "v2099"), std::nullopt);
  EXPECT_EQ(zorpi::getZorpiLibrary(*w.ctx, "other", "v2011"), std::nullopt);
  // A missing version or key is an ordinary miss; the alert is kept for a wrong stamp.
  EXPECT_EQ(w.openAlerts(), 0u);
}

TEST(Catalogue, EntriesThatAreNotStoryIdsAreSkipped) {
  DataWorld w;
  Table list = zorpi::builtInStoriesList();
  // Each added entry breaks one rule: an id that is a path, a good id whose record name climbs out
  // of the folder, and an id of two digits.
  list["storiesFiles"]["../../etc"] = "0015";
  list["storiesFiles"]["0099"] = "../0099";
  list["storiesFiles"]["12"] = "12";
  ASSERT_TRUE(zorpi::saveTable(*w.ctx, Table{{"storiesList", list}}, "zorpiLibrary-v3000"));
  auto read = zorpi::getZorpiLibrary(*w.ctx, "storiesList", "v3000");
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, zorpi::builtInStoriesList());
}

TEST(Catalogue, AWrongStampOfTheCatalogueRaisesTheAlert) {
  DataWorld w;
  w.writeRaw("zorpiLibrary-v2010", R"({"value":"{}","stamp":"x"})");
  EXPECT_EQ(zorpi::getZorpiLibrary(*w.ctx, "storiesList", "v2010"), std::nullopt);
  EXPECT_EQ(w.openAlerts(), 1u);
}

TEST(CatalogueArchive, HoldsTheCatalogueTheRecordsAndTheThumbnailFolders) {
  DataWorld w;
  w.shipCatalogue();
  const fs::path tar = w.dir / "resources" / zorpi::kShippedLibraryArchive;
  std::unique_ptr<archive, decltype(&archive_read_free)> a(archive_read_new(), archive_read_free);
  archive_read_support_format_all(a.get());
  ASSERT_EQ(archive_read_open_filename(a.get(), tar.c_str(), 10240), ARCHIVE_OK);
  std::vector<std::string> paths;
  archive_entry* e = nullptr;
  while (archive_read_next_header(a.get(), &e) == ARCHIVE_OK) {
    paths.push_back(archive_entry_pathname(e));
    EXPECT_NE(archive_format(a.get()) & ARCHIVE_FORMAT_TAR, 0);
  }
  // That makes 173 entries: the catalogue, 43 records, and for each story a folder and two
  // thumbnails.
  ASSERT_EQ(paths.size(), 1u + 43u + 43u * 3u);
  EXPECT_EQ(paths[0], "zorpiLibrary-v2010");
  for (auto& id : zorpi::builtInStoryIds()) {
    auto dir = std::find(paths.begin(), paths.end(), "img" + id + "/");
    ASSERT_NE(dir, paths.end()) << id;
    // Order matters here: the folder entry comes first, directly followed by the common thumbnail
    // and then the English one.
    EXPECT_EQ(*(dir + 1), "img" + id + "/low-01.jpg");
    EXPECT_EQ(*(dir + 2), "img" + id + "/low-en-01.jpg");
    EXPECT_NE(std::find(paths.begin(), paths.end(), id + ".conf"), paths.end());
  }
  // Unpacked, every stamped file is accepted with the app's key.
  ASSERT_TRUE(zorpi::unpackShippedCatalogue(*w.ctx));
  EXPECT_TRUE(zorpi::getZorpiLibrary(*w.ctx, "storiesList", "v2010"));
  for (auto& id : zorpi::builtInStoryIds()) {
    auto record = zorpi::loadTable(*w.ctx, id + ".conf");
    ASSERT_TRUE(record) << id;
    EXPECT_EQ((*record)["id"], id);
  }
  EXPECT_EQ(w.openAlerts(), 0u);
}
