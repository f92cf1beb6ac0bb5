// The media server and the web service, over real HTTP on loopback.
#include <gtest/gtest.h>

#include "engine/data/json.hpp"
#include "services/saved_tables.hpp"
#include "services/servers/media_server.hpp"
#include "services/servers/updates_publisher.hpp"
#include "services/servers/web_service.hpp"
#include "services/updates_info.hpp"
#include "services/web_protocol.hpp"
#include "tests/support/net_support.hpp"

using namespace zorpi;
using nettest::fetch;

namespace {

// The server compares the request's query with this text as a whole; the question mark is part of
// it.
const std::string kSignature = "?Expires=1924991999&Signature=abcDEF-123_x&Key-Pair-Id=K2TEST";
const std::string kSalt = "qwertzu";

// Serves one large and one empty file from a temporary directory. The server is declared after the
// directory and so is destroyed before the files are removed.
class MediaServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    nettest::writeFile(dir / "0015.tar", std::string(300000, 'x'));
    nettest::writeFile(dir / "empty.srt", "");
    std::string error;
    ASSERT_TRUE(server.start(error)) << error;
  }
  testsupport::TempDir dir;
  servers::MediaServer server{{dir.path(), kSignature, 0, {}}};
};

TEST_F(MediaServerTest, ServesSignedRequestsWithTheirSize) {
  auto r = fetch(server.baseUrl() + "0015.tar" + kSignature);
  ASSERT_FALSE(r.isError());
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, std::string(300000, 'x'));
  EXPECT_EQ(engine::findHeader(r.headers, "Content-Length"), "300000");
  EXPECT_EQ(engine::findHeader(r.headers, "Content-Type"), "application/x-tar");

  // An empty file is still a file: 200 with a length of 0, not 404.
  auto empty = fetch(server.baseUrl() + "empty.srt" + kSignature);
  EXPECT_EQ(empty.status, 200);
  EXPECT_EQ(engine::findHeader(empty.headers, "Content-Length"), "0");
}

// The signature decides first: without the exact query the answer is 403 even for a file that
// exists. With it, a missing file and a name that is not plain both give 404. "..%2F0015.tar"
// stands for "../0015.tar" once decoded.
TEST_F(MediaServerTest, RefusesOtherRequests) {
  struct Case {
    std::string pathAndQuery;
    int status;
  } cases[] = {
      {"0015.tar", 403},                     // no signature
      {"0015.tar?Expires=1", 403},           // another query
      {"0015.tar" + kSignature + "x", 403},  // signature with more after it
      {"0015.tar?" + kSignature, 403},       // doubled question mark
      {"0016.tar" + kSignature, 404},        // no such file
      {"..%2F0015.tar" + kSignature, 404},   // not a plain name
      {".hidden" + kSignature, 404},
      {"" + kSignature, 404},
  };
  for (const auto& c : cases) {
    auto r = fetch(server.baseUrl() + c.pathAndQuery);
    ASSERT_FALSE(r.isError()) << c.pathAndQuery;
    EXPECT_EQ(r.status, c.status) << c.pathAndQuery;
  }
}

TEST_F(MediaServerTest, StopsCleanlyAndCanBeStoppedTwice) {
  // Noted before the stop, so the last request goes to the very port that was served.
  int port = server.port();
  server.stop();
  server.stop();
  auto r = fetch("http://127.0.0.1:" + std::to_string(port) + "/0015.tar" + kSignature);
  // With nobody listening the exchange itself fails, so there is an error and not a status.
  EXPECT_TRUE(r.isError());
}

// Runs a web service on a database file in a temporary directory. Tests talk to it through call
// and registerUser, and look into its store through users() where a reply alone would not show
// what was kept.
class WebServiceTest : public ::testing::Test {
 protected:
  void SetUp() override { startService(); }
  // Separate from SetUp so that a test can start a second service on the same database. The new
  // object is constructed before the assignment destroys the old one, so the restart test stops
  // the old service first.
  void startService() {
    servers::WebServiceConfig config;
    config.databasePath = (dir / "users.sqlite").string();
    config.requestSalt = kSalt;
    config.referralPrize = 200;
    service = std::make_unique<servers::WebService>(config);
    std::string error;
    ASSERT_TRUE(service->start(error)) << error;
  }
  // The value of a signed GET of `path`, after checking its envelope.
  engine::Table call(const std::string& path) {
    // Uses EXPECT and not ASSERT, since gtest's ASSERT macros return without a value and cannot
    // stand in a function that returns a table.
    auto r = fetch(signAddress(kSalt, service->baseUrl() + path));
    EXPECT_FALSE(r.isError());
    EXPECT_EQ(r.status, 200) << path;
    EXPECT_TRUE(checkSignedReply(kSalt, r.body)) << r.body;
    auto decoded = engine::decodeJson(r.body);
    return decoded ? (*decoded)["value"] : engine::Table();
  }
  // Goes through both requests the app would make. The id has to pass isSafeId because it becomes
  // a path segment of later requests, and confirmID must echo the same id.
  std::string registerUser() {
    auto fresh = call("newID");
    std::string id = fresh.value("newID", "");
    EXPECT_TRUE(isSafeId(id)) << fresh.dump();
    auto confirmed = call("confirmID/" + id);
    EXPECT_EQ(confirmed.value("zorpiID", ""), id);
    return id;
  }

  testsupport::TempDir dir;
  std::unique_ptr<servers::WebService> service;
};

TEST_F(WebServiceTest, RegistersUsersWithFreshIds) {
  std::string a = registerUser(), b = registerUser();
  EXPECT_NE(a, b);
  EXPECT_TRUE(service->users().isConfirmed(a));
  // Confirming an id the service never issued is not approved.
  EXPECT_FALSE(call("confirmID/zcNeverIssued").contains("zorpiID"));
}

// The referred user gets the prize of 200 in the reply to the referral itself. The referrer learns
// of it at the next checkID, which sums up the new referrals: 2 * 200 = 400.
TEST_F(WebServiceTest, ReferralBetweenTwoUsersIsRewardedOnBothSides) {
  std::string referrer = registerUser(), friend1 = registerUser(), friend2 = registerUser();
  EXPECT_EQ(call("checkID/" + referrer)["responseType"], "none");

  auto approved = call("referral/" + friend1 + "/" + referrer);
  EXPECT_EQ(approved["responseType"], "referral");
  EXPECT_EQ(approved["data"]["auth"], "yes");
  EXPECT_EQ(approved["data"]["refID"], referrer);
  EXPECT_EQ(approved["data"]["pointsType"], "magicInk");
  EXPECT_EQ(approved["data"]["quantity"], 200);
  EXPECT_EQ(call("referral/" + friend2 + "/" + referrer)["data"]["auth"], "yes");

  auto rewards = call("checkID/" + referrer);
  EXPECT_EQ(rewards["responseType"], "referralRewards");
  EXPECT_EQ(rewards["data"]["newReferrals"], 2);
  EXPECT_EQ(rewards["data"]["pointsType"], "magicInk");
  EXPECT_EQ(rewards["data"]["quantity"], 400);
  // Reported once only.
  EXPECT_EQ(call("checkID/" + referrer)["responseType"], "none");
}

TEST_F(WebServiceTest, ReferralsThatAreNotApproved) {
  std::string a = registerUser(), b = registerUser();
  auto unconfirmed = call("newID").value("newID", "");
  // This approval is part of the setup: it gives b a referrer, which the first case then tries to
  // set again.
  ASSERT_EQ(call("referral/" + b + "/" + a)["data"]["auth"], "yes");
  const std::string cases[] = {
      "referral/" + b + "/" + a,            // already has a referrer
      "referral/" + a + "/" + a,            // own code
      "referral/" + a + "/zcUnknownCode",   // nobody has this code
      "referral/" + a + "/" + unconfirmed,  // a code of an unconfirmed id
      "referral/zorpiid0/" + a,             // the placeholder id
      "referral/" + unconfirmed + "/" + a,  // an unconfirmed user
  };
  for (const auto& path : cases) {
    auto value = call(path);
    EXPECT_EQ(value["responseType"], "referral") << path;
    EXPECT_EQ(value["data"]["auth"], "no") << path;
  }
  // The refused attempts changed nothing: b keeps its first referrer and a has none.
  EXPECT_EQ(service->users().referrerOf(b), a);
  EXPECT_FALSE(service->users().referrerOf(a));
}

// The signature has to match exactly, letter case included, and has to cover the full address that
// was requested.
TEST_F(WebServiceTest, RefusesUnsignedAndWronglySignedRequests) {
  std::string address = service->baseUrl() + "newID";
  std::string digest = saltedDigest(kSalt, address);
  std::string upper = digest;
  // toupper is undefined for negative values, hence the cast to unsigned char first.
  for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::string cases[] = {
      address,                                                  // no signature
      address + "/",                                            // empty signature
      address + "/" + saltedDigest("otherSa", address),         // another salt
      address + "/" + upper,                                    // upper case
      address + "/" + saltedDigest(kSalt, service->baseUrl()),  // signs less than the address
      service->baseUrl() + "checkID/" + digest,                 // signature of another address
  };
  for (const auto& url : cases) {
    auto r = fetch(url);
    ASSERT_FALSE(r.isError());
    EXPECT_EQ(r.status, 403) << url;
  }
  EXPECT_EQ(fetch(service->baseUrl()).status, 403);
}

// Unknown words and wrong numbers of segments get a correctly signed 200 that says "none"; call
// checks the status and the signature.
TEST_F(WebServiceTest, UnknownRequestsAreSignedButReportNothing) {
  for (std::string path : {"hello", "checkID", "checkID/a/b", "referral/onlyone", "newID/extra"}) {
    auto value = call(path);
    EXPECT_EQ(value["responseType"], "none") << path;
  }
}

TEST_F(WebServiceTest, UsersSurviveARestart) {
  std::string a = registerUser(), b = registerUser();
  service->stop();
  startService();
  EXPECT_TRUE(service->users().isConfirmed(a));
  // A referral needs both users confirmed, so this shows that b survived the restart as well as a.
  EXPECT_EQ(call("referral/" + b + "/" + a)["data"]["auth"], "yes");
}

}  // namespace

namespace {

// Publishes the files, serves one of them, and opens it as the app would, with the stamp key. The
// stamp ties the contents to the key, so another key must report WrongStamp.
TEST(UpdatesInfoFiles, OnePerPlatformStampedWithTheAppsKeyAndServed) {
  testsupport::TempDir dir;
  const std::string key = "k-35-characters-long-for-the-stamp";
  bool ok = false;
  // The fourth argument tells whether files that already exist are overwritten. The result lists
  // the files written in this call, and ok reports success separately.
  auto written = servers::publishUpdatesInfo(dir.path(), updatesInfoTemplate(), key, false, ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(written, (std::vector<std::string>{"updatesInfoV2IOS", "updatesInfoV2Mac", "updatesInfoV2Android",
                                               "updatesInfoV2Win", "updatesInfoV2Linux"}));

  servers::MediaServer server({dir.path(), kSignature, 0, {}});
  std::string error;
  ASSERT_TRUE(server.start(error)) << error;
  auto r = fetch(server.baseUrl() + "updatesInfoV2Linux" + kSignature);
  ASSERT_EQ(r.status, 200);
  auto opened = decodeSavedTable(r.body, key);
  ASSERT_EQ(opened.check, StampCheck::Ok);
  EXPECT_EQ(opened.table, updatesInfoTemplate());
  EXPECT_EQ(decodeSavedTable(r.body, "another key").check, StampCheck::WrongStamp);

  // An edited record stays; asked to, the template replaces it.
  nettest::writeFile(dir / "updatesInfoV2Linux", encodeSavedTable(engine::Table{{"versionId", "003"}}, key));
  // All five files exist by now, so nothing is written and the list is empty.
  EXPECT_TRUE(servers::publishUpdatesInfo(dir.path(), updatesInfoTemplate(), key, false, ok).empty());
  EXPECT_EQ(decodeSavedTable(nettest::readFile(dir / "updatesInfoV2Linux"), key).table["versionId"], "003");
  EXPECT_EQ(servers::publishUpdatesInfo(dir.path(), updatesInfoTemplate(), key, true, ok).size(), 5u);
  // The forced run put the template's "002" back over the edited "003".
  EXPECT_EQ(decodeSavedTable(nettest::readFile(dir / "updatesInfoV2Linux"), key).table["versionId"], "002");
}

}  // namespace
