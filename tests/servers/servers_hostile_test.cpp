// Both servers facing clients that mean harm or cannot keep up, on real
// sockets: trickling requests, ranges, links out of the media folder; and the
// web service's bookkeeping under load and failed replies.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <set>
#include <thread>

#include "engine/data/json.hpp"
#include "engine/testing/trickling_clients.hpp"
#include "services/servers/media_server.hpp"
#include "services/servers/web_service.hpp"
#include "services/web_protocol.hpp"
#include "tests/support/net_support.hpp"

using namespace zorpi;
using Clock = std::chrono::steady_clock;

namespace {

// The exact query the media server is set up to accept. It starts with its own question mark, so
// tests append it directly to a file name.
const std::string kSignature = "?Expires=1924991999&Signature=abcDEF-123_x&Key-Pair-Id=K2TEST";
const std::string kSalt = "qwertzu";

// Runs both servers in this process over one temporary directory. The served files lie in its
// media subfolder and the user database one level above, so a link can point out of the served
// folder at a file that belongs to the web service.
class HostileClients : public ::testing::Test {
 protected:
  void SetUp() override {
    nettest::writeFile(dir / "media" / "0015.tar", pattern(1000));
    std::string error;
    ASSERT_TRUE(media.start(error)) << error;
    servers::WebServiceConfig config;
    config.databasePath = (dir / "users.sqlite").string();
    config.requestSalt = kSalt;
    // Appends under logMutex, the lock under which SignaturesStayOutOfTheLog reads the same
    // string.
    config.log = [this](std::string_view line) {
      std::lock_guard lock(logMutex);
      log += std::string(line) + "\n";
    };
    web = std::make_unique<servers::WebService>(config);
    ASSERT_TRUE(web->start(error)) << error;
  }
  // Byte i is the letter i % 26, so a slice taken at the wrong offset shows up in a comparison:
  // offset 990 holds 'c', since 990 = 38 * 26 + 2.
  static std::string pattern(std::size_t n) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + i % 26);
    return s;
  }
  static engine::HttpResponse get(const std::string& url, const engine::HttpHeaders& headers = {}) {
    return nettest::fetch(url, headers);
  }
  // Signs the whole address, base URL included, and unwraps the "value" member of the reply.
  // Neither the status nor the reply's own signature is checked here; a body that is not a JSON
  // object yields an empty table, which then fails the caller's expectations.
  engine::Table call(const std::string& path, const engine::HttpHeaders& headers = {}) {
    auto r = get(signAddress(kSalt, web->baseUrl() + path), headers);
    auto decoded = engine::decodeJson(r.body);
    return decoded && decoded->is_object() ? (*decoded)["value"] : engine::Table();
  }
  // An id counts as a user only after both steps: newID issues it and confirmID confirms it.
  // Referrals need both sides confirmed.
  std::string registerUser() {
    std::string id = call("newID").value("newID", "");
    call("confirmID/" + id);
    return id;
  }

  // Members are destroyed in reverse order, so this directory goes last, after both servers that
  // use files in it.
  testsupport::TempDir dir;
  std::mutex logMutex;  // before the service, which logs as it stops
  std::string log;
  servers::MediaServer media{{dir / "media", kSignature, 0, {}}};
  std::unique_ptr<servers::WebService> web;
};

TEST_F(HostileClients, AProbeIsAnsweredBesideSixtyFourTricklingClients) {
  engine::TricklingClients atMedia(media.port(), 64, 400), atWeb(web->port(), 64, 400);
  ASSERT_EQ(atMedia.connected(), 64u);
  ASSERT_EQ(atWeb.connected(), 64u);
  // A client that sends half a request and then nothing is let go.
  int silent = engine::connectToLoopback(web->port());
  ASSERT_GE(silent, 0);
  // These 23 bytes stop right after the path: there is no HTTP version and no blank line, so the
  // request head stays incomplete. MSG_NOSIGNAL turns a connection closed by the peer into an
  // error return instead of a SIGPIPE that would end the test program.
  ASSERT_GT(::send(silent, "GET /zorpicuentos/newID", 23, MSG_NOSIGNAL), 0);
  const auto silentSince = Clock::now();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // every trickler has its thread by now

  // Probes each server four times with pauses between, so that a server which answers once and
  // then runs out of capacity is noticed as well.
  for (int i = 0; i < 4; ++i) {
    auto t0 = Clock::now();
    auto file = get(media.baseUrl() + "0015.tar" + kSignature);
    auto fileMs = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count();
    EXPECT_EQ(file.status, 200);
    EXPECT_LT(fileMs, 1000) << "the media server is locked out";
    t0 = Clock::now();
    auto id = call("newID");
    auto idMs = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count();
    EXPECT_TRUE(id.contains("newID"));
    EXPECT_LT(idMs, 1000) << "the web service is locked out";
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
  }
  // A close by the peer makes the socket readable, so poll wakes for it; 4000 ms is the longest
  // the test waits after the probes.
  pollfd p{silent, POLLIN, 0};
  ASSERT_EQ(::poll(&p, 1, 4000), 1);
  char byte;
  // recv gives 0 for an orderly close and -1 for a reset. Both count as let go, while a positive
  // result would mean that the server answered half a request.
  EXPECT_LE(::recv(silent, &byte, 1, 0), 0) << "closed by the server";
  // The server must not give up early either. The clock was started only after the send, so the
  // measured time can fall a little short of the server's own; 100 ms of slack covers that.
  EXPECT_GE(Clock::now() - silentSince, std::chrono::milliseconds(servers::HttpHost::kReadTimeoutMs - 100));
  ::close(silent);
}

TEST_F(HostileClients, RangesOfAStreamedFile) {
  const std::string body = pattern(1000);
  // An empty range sends no Range header, and an empty contentRange leaves that reply header
  // uncompared. The part is the exact body expected, empty for each 416.
  struct Case {
    const char* range;
    int status;
    std::string part;
    const char* contentRange;
  } cases[] = {
      {"", 200, body, ""},
      {"bytes=0-9", 206, body.substr(0, 10), "bytes 0-9/1000"},
      {"bytes=990-", 206, body.substr(990), "bytes 990-999/1000"},
      {"bytes=-10", 206, body.substr(990), "bytes 990-999/1000"},
      {"bytes=-5000", 206, body, "bytes 0-999/1000"},
      {"bytes=0-999", 206, body, "bytes 0-999/1000"},
      {"bytes=1000-", 416, "", "bytes */1000"},   // starts at the end
      {"bytes=1001-", 416, "", "bytes */1000"},   // one past it
      {"bytes=0-1000", 416, "", "bytes */1000"},  // ends past it
      {"bytes=-0", 416, "", "bytes */1000"},
      {"bytes=0-1,5-9", 416, "", "bytes */1000"},
      {"bytes=9-2", 416, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.range);
    engine::HttpHeaders headers;
    if (*c.range) headers.emplace_back("Range", c.range);
    auto r = get(media.baseUrl() + "0015.tar" + kSignature, headers);
    // isError tells of a failed exchange, not of a refusing status: the 416 cases have to pass
    // this line too.
    ASSERT_FALSE(r.isError()) << r.error->message;
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.body, c.part);
    // The length is that of the part sent, not of the file: "bytes=-10" covers 1000 - 10 = 990 to
    // 999 and must announce 10.
    EXPECT_EQ(engine::findHeader(r.headers, "Content-Length"), std::to_string(c.part.size()));
    if (*c.contentRange) {
      EXPECT_EQ(engine::findHeader(r.headers, "Content-Range"), c.contentRange);
    }
  }
}

// A link is followed only if its target is a file directly in the media folder. Each link's own
// name is plain and its request correctly signed, so the outcome depends on the target alone.
TEST_F(HostileClients, LinksAreServedOnlyToFilesOfTheMediaFolder) {
  testsupport::TempDir outside;
  nettest::writeFile(outside / "secret.txt", "not for the app");
  namespace fs = std::filesystem;
  fs::create_symlink(dir / "media" / "0015.tar", dir / "media" / "alias.tar");
  fs::create_symlink(outside / "secret.txt", dir / "media" / "escape.tar");
  // A relative target is resolved from the link's own directory, so this one leads to the web
  // service's database beside the media folder.
  fs::create_symlink("../users.sqlite", dir / "media" / "up.tar");
  fs::create_directories(dir / "media" / "sub");
  nettest::writeFile(dir / "media" / "sub" / "deep.tar", "deep");
  // This target is below the media folder but not directly in it, and is refused like those
  // outside.
  fs::create_symlink(dir / "media" / "sub" / "deep.tar", dir / "media" / "deep.tar");
  fs::create_symlink(dir / "media" / "missing.tar", dir / "media" / "dangling.tar");
  struct Case {
    const char* name;
    int status;
  } cases[] = {{"alias.tar", 200}, {"escape.tar", 404}, {"up.tar", 404}, {"deep.tar", 404}, {"dangling.tar", 404}};
  for (const auto& c : cases) {
    auto r = get(media.baseUrl() + c.name + kSignature);
    EXPECT_EQ(r.status, c.status) << c.name;
    if (c.status == 404) {
      // The same body for each refusal keeps the reply from telling whether the target exists.
      EXPECT_EQ(r.body, "not found") << c.name;
    }
  }
}

// A checkID reply claims the referrer's new referrals while it is being sent. The claim becomes
// final only when the whole reply went out; otherwise it is released and a later checkID offers
// the same referrals again.
TEST_F(HostileClients, RewardsAreReportedOnlyOnceAReplyCarriedThemInFull) {
  std::string referrer = registerUser(), a = registerUser(), b = registerUser();
  ASSERT_EQ(call("referral/" + a + "/" + referrer)["data"]["auth"], "yes");
  ASSERT_EQ(call("referral/" + b + "/" + referrer)["data"]["auth"], "yes");
  // A part of the reply, asked for by range, is not the reply.
  auto part = get(signAddress(kSalt, web->baseUrl() + "checkID/" + referrer), {{"Range", "bytes=0-9"}});
  // Ten bytes of the reply were delivered correctly, yet the rewards in it must still count as
  // unreported.
  EXPECT_EQ(part.status, 206);
  EXPECT_EQ(part.body.size(), 10u);
  // Released once the exchange is over; the next whole reply brings them.
  engine::Table rewards;
  // The claim is released at some moment after the partial reply, so this polls: up to 100 tries
  // with 10 ms between them, about a second plus the time of the requests.
  for (int i = 0; i < 100 && !rewards.contains("data"); ++i) {
    rewards = call("checkID/" + referrer);
    if (!rewards.contains("data") || rewards["responseType"] != "referralRewards") {
      // Emptied so that the loop condition sees no "data" and tries again, even if the reply
      // carried data of another type.
      rewards = engine::Table();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  ASSERT_EQ(rewards["responseType"], "referralRewards") << rewards.dump();
  // Both referrals are still there after the partial reply. The quantity is 2 * 200 = 400, with
  // the prize left at the configuration's default.
  EXPECT_EQ(rewards["data"]["newReferrals"], 2);
  EXPECT_EQ(rewards["data"]["quantity"], 400);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the releaser runs once the reply is out
  // The reply above was taken in full, so its claim is settled and nothing remains to report.
  EXPECT_EQ(call("checkID/" + referrer)["responseType"], "none");
}

// The signature is the last segment of a request's path, so a log line with the raw path would
// contain it. The service writes "..." in its place and keeps the rest of the line useful.
TEST_F(HostileClients, SignaturesStayOutOfTheLog) {
  const std::string address = web->baseUrl() + "checkID/zcSomeone";
  // Computed over the same address that call() signs, so this is the very text that the request
  // carries.
  const std::string digest = saltedDigest(kSalt, address);
  call("checkID/zcSomeone");
  // Gives the service time to write its line, which may come after the client already has the
  // reply.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::lock_guard lock(logMutex);
  EXPECT_EQ(log.find(digest), std::string::npos) << log;
  EXPECT_NE(log.find("GET /zorpicuentos/checkID/zcSomeone/... 200"), std::string::npos) << log;
}

// 32 threads ask for 20 ids each, 640 in all, from one shared store.
TEST(UserStoreLoad, IdsAskedForTogetherAreAllKeptAndAllDifferent) {
  testsupport::TempDir dir;
  const std::string db = (dir / "users.sqlite").string();
  std::vector<std::string> ids;
  {
    // The inner scope closes this store before the database is opened again, so the later checks
    // read what was saved and not what was in memory.
    servers::UserStore store;
    std::string error;
    ASSERT_TRUE(store.open(db, error)) << error;
    std::mutex m;
    std::vector<std::thread> threads;
    for (int t = 0; t < 32; ++t)
      threads.emplace_back([&] {
        for (int i = 0; i < 20; ++i) {
          auto id = store.issueId(1767225600);
          // Taken only after issueId has returned: it guards the vector, and the store has to cope
          // with the simultaneous calls by itself.
          std::lock_guard lock(m);
          // A failed call is kept as an empty string, so the count still reaches 640 and the
          // failure shows up in the checks below.
          ids.push_back(id.value_or(""));
        }
      });
    for (auto& t : threads) t.join();
  }
  ASSERT_EQ(ids.size(), 640u);
  // A set drops duplicates, so equal sizes mean that no id was given out twice.
  EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size());
  // Every id given out is in the database after it was closed.
  servers::UserStore reopened;
  std::string error;
  ASSERT_TRUE(reopened.open(db, error)) << error;
  for (const auto& id : ids) {
    ASSERT_FALSE(id.empty());
    // confirm succeeds only for an id that the database knows, which makes it the test of whether
    // the id was saved.
    EXPECT_TRUE(reopened.confirm(id)) << id;
  }
}

// Follows one claim of two referrals through its states: open, handed back, left open across a
// restart, and settled. The count must stay 2 until the claim is settled as delivered.
TEST(UserStoreLoad, AClaimNotDeliveredIsOfferedAgain) {
  testsupport::TempDir dir;
  const std::string db = (dir / "users.sqlite").string();
  std::string referrer;
  {
    servers::UserStore store;
    std::string error;
    ASSERT_TRUE(store.open(db, error)) << error;
    referrer = store.issueId(1).value();
    auto a = store.issueId(1).value(), b = store.issueId(1).value();
    for (auto& id : {referrer, a, b}) store.confirm(id);
    ASSERT_EQ(store.redeem(a, referrer, 2), servers::UserStore::Redeem::Approved);
    ASSERT_EQ(store.redeem(b, referrer, 2), servers::UserStore::Redeem::Approved);

    auto first = store.claimNewReferrals(referrer);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->count, 2);
    EXPECT_FALSE(store.claimNewReferrals(referrer)) << "claimed: not offered twice at once";
    // False means not delivered: the two referrals become claimable again.
    store.settleClaim(first->id, false);
    auto second = store.claimNewReferrals(referrer);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->count, 2);
    // Left open when the store closes (a crash between claim and reply).
  }
  servers::UserStore reopened;
  std::string error;
  ASSERT_TRUE(reopened.open(db, error)) << error;
  // A claim still open when the store was closed does not survive as a claim; its referrals are
  // offered anew after opening.
  auto third = reopened.claimNewReferrals(referrer);
  ASSERT_TRUE(third);
  EXPECT_EQ(third->count, 2);
  // True makes the claim final, so the next call finds nothing.
  reopened.settleClaim(third->id, true);
  EXPECT_FALSE(reopened.claimNewReferrals(referrer));
}

// The product must be limited without being overflowed first. 2'000'000'000 squared is 4 * 10^18,
// which fits in 64 bits but exceeds the cap; LLONG_MAX * 2 does not fit at all. A zero or negative
// prize gives 0. The last case is the largest multiple of 5 within the cap and must come back
// unchanged.
TEST(WebServiceRules, RewardsAreComputedInSixtyFourBitsAndCapped) {
  struct Case {
    long long referrals, prize, reward;
  } cases[] = {
      {2, 200, 400},
      {0, 200, 0},
      {3, 0, 0},
      {3, -5, 0},
      {2'000'000'000, 2'000'000'000, kMaxWholeAmount},  // past 32 bits and past the cap
      {LLONG_MAX, 2, kMaxWholeAmount},                  // past 64 bits
      {5, kMaxWholeAmount / 5, kMaxWholeAmount / 5 * 5},
  };
  for (const auto& c : cases)
    EXPECT_EQ(servers::rewardFor(c.referrals, c.prize), c.reward) << c.referrals << " x " << c.prize;
}

// An origin is a scheme, http or https, with a host and an optional port. One trailing slash is
// dropped, because the service's own path follows the origin in a signed address; a longer path, a
// query or a missing host is refused.
TEST(WebServiceRules, APublicOriginIsWhatRequestsAreSignedWith) {
  struct Case {
    const char* text;
    const char* origin;  // nullptr: refused
  } cases[] = {
      {"https://zorpi.example", "https://zorpi.example"},
      {"https://zorpi.example/", "https://zorpi.example"},
      {"http://127.0.0.1:8472", "http://127.0.0.1:8472"},
      {"https://[::1]:8443", "https://[::1]:8443"},
      {"https://zorpi.example/zorpicuentos/", nullptr},
      {"ftp://zorpi.example", nullptr},
      {"https://", nullptr},
      {"zorpi.example", nullptr},
      {"https://zorpi.example?x=1", nullptr},
  };
  for (const auto& c : cases) {
    std::string origin;
    EXPECT_EQ(servers::parsePublicOrigin(c.text, origin), c.origin != nullptr) << c.text;
    // The output is compared only for accepted texts; what a refusal leaves in it is not specified
    // here.
    if (c.origin) {
      EXPECT_EQ(origin, c.origin) << c.text;
    }
  }

  // Behind a TLS proxy the app signs the public address, not the loopback one.
  testsupport::TempDir dir;
  servers::WebServiceConfig config;
  config.requestSalt = kSalt;
  config.publicOrigin = "https://zorpi.example";
  servers::WebService service(config);
  std::string error;
  ASSERT_TRUE(service.start(error)) << error;
  const std::string publicSigned = signAddress(kSalt, "https://zorpi.example/zorpicuentos/newID");
  // "/zorpicuentos/" has 14 characters, so this keeps "newID/" and the signature and sends them to
  // the loopback address. The request thus arrives locally with a signature made over the public
  // address, as it would through a proxy.
  auto accepted = nettest::fetch(service.baseUrl() + publicSigned.substr(publicSigned.find("/zorpicuentos/") + 14));
  EXPECT_EQ(accepted.status, 200);
  EXPECT_TRUE(checkSignedReply(kSalt, accepted.body));
  // Once a public origin is configured, it replaces the loopback address for checking: a signature
  // over the address really contacted is refused.
  auto localSigned = nettest::fetch(signAddress(kSalt, service.baseUrl() + "newID"));
  EXPECT_EQ(localSigned.status, 403);
}

// zorpiid0 must be turned down in each role: as an id to confirm, as a user to check, as the
// referred user and as the referrer.
TEST(WebServiceRules, ThePlaceholderIdIsNoOnesId) {
  servers::WebServiceConfig config;
  config.requestSalt = kSalt;
  servers::WebService service(config);
  std::string error;
  ASSERT_TRUE(service.start(error)) << error;
  auto callOn = [&](const std::string& path) {
    auto r = nettest::fetch(signAddress(kSalt, service.baseUrl() + path));
    auto decoded = engine::decodeJson(r.body);
    return decoded ? (*decoded)["value"] : engine::Table();
  };
  std::string real = callOn("newID").value("newID", "");
  callOn("confirmID/" + real);
  EXPECT_FALSE(callOn("confirmID/zorpiid0").contains("zorpiID"));
  EXPECT_EQ(callOn("checkID/zorpiid0")["responseType"], "none");
  EXPECT_EQ(callOn("referral/zorpiid0/" + real)["data"]["auth"], "no");
  EXPECT_EQ(callOn("referral/" + real + "/zorpiid0")["data"]["auth"], "no");
  // Beyond the "no" in the reply, the refused referral must leave no trace in the store.
  EXPECT_FALSE(service.users().referrerOf(real));
}

}  // namespace
