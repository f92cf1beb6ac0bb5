/*
 * Tests HttpClient over real sockets against a LoopbackServer started for each test. Replies are
 * registered with server.on, then a request is started and the client pumped, since callbacks
 * arrive on the thread that pumps. The fixture's fetch and download helpers wrap this: they pump
 * until the answer or the last event has come, or five seconds have passed, and return what was
 * heard. Tests then compare both ends, the client's result and the server's record of requests,
 * and count the files in the scratch directory to find leftovers of failed downloads.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/io/file_ops.hpp"
#include "engine/io/log.hpp"
#include "engine/net/http_client.hpp"
#include "engine/net/url_log.hpp"
#include "engine/testing/loopback_server.hpp"
#include "tests/support/temp_dir.hpp"

namespace fs = std::filesystem;
using engine::DownloadEvent;
using engine::DownloadPhase;
using engine::HttpErrorKind;
using engine::HttpRequest;
using engine::HttpResponse;
using engine::LoopbackReply;
using testsupport::TempDir;

namespace {

#if !ENGINE_HAS_LOOPBACK_SERVER
// An undefined macro counts as 0 in #if, so a build without the server library gets this one
// failing test instead of silently losing the suite.
TEST(HttpTest, LoopbackServerIsLinked) {
  FAIL() << "the build does not link cpp-httplib: add cpp-httplib to pkg_check_modules(DEPS ...)";
}
#else

// Repeatable letters in which lost or misplaced pieces show up. Steps of 7 visit all 26 letters
// (a, h, o, v, c and so on), and i / 251 shifts the sequence by one more every 251 bytes: index
// 251 gives q where the plain sequence would give p.
std::string pattern(std::size_t n) {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
  return s;
}

// A 1 MiB answer sent in pieces of `chunkSize` with `chunkDelayMs` between them.
LoopbackReply slowMegabyte(std::size_t chunkSize, int chunkDelayMs) {
  LoopbackReply r;
  r.body = pattern(1 << 20);
  r.chunkSize = chunkSize;
  r.chunkDelayMs = chunkDelayMs;
  return r;
}

class HttpTest : public ::testing::Test {
 protected:
  // Declared before client, so the client is destroyed first, while the server it talks to still
  // exists.
  engine::LoopbackServer server;
  engine::HttpClient client;
  TempDir dir;

  void SetUp() override {
    engine::setLogSilenced(true);
    ASSERT_TRUE(server.start());
  }
  void TearDown() override { engine::setLogSilenced(false); }

  // Pumps until `done` holds or five seconds pass.
  template <class F>
  bool pumpUntil(F done) {
    // A steady clock, so a change of the system time cannot stretch or cut the wait.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < end) client.pump(20);
    // Asked again after the loop, so a condition met by the very last pump still counts.
    return done();
  }

  HttpResponse fetch(HttpRequest req) {
    std::optional<HttpResponse> res;
    client.send(std::move(req), [&](const HttpResponse& r) { res = r; });
    // EXPECT rather than ASSERT, because gtest's fatal assertions work only in functions returning
    // void. After a timeout the caller gets an empty response instead of a read from an empty
    // optional.
    EXPECT_TRUE(pumpUntil([&] { return res.has_value(); }));
    return res.value_or(HttpResponse{});
  }

  HttpResponse get(const std::string& path, int timeoutMs = 0) {
    HttpRequest req;
    req.url = server.url(path);
    req.timeoutMs = timeoutMs;
    return fetch(std::move(req));
  }

  // Every event of one download, once it has ended.
  std::vector<DownloadEvent> download(HttpRequest req, const fs::path& file) {
    std::vector<DownloadEvent> events;
    client.download(std::move(req), file, [&](const DownloadEvent& e) { events.push_back(e); });
    // Failures also finish with an Ended event, so this wait covers both outcomes.
    EXPECT_TRUE(pumpUntil([&] { return !events.empty() && events.back().phase == DownloadPhase::Ended; }));
    return events;
  }
  std::vector<DownloadEvent> download(const std::string& path, const fs::path& file, int timeoutMs = 0) {
    HttpRequest req;
    req.url = server.url(path);
    req.timeoutMs = timeoutMs;
    return download(std::move(req), file);
  }

  // Counts the entries directly in the directory, hidden ones included, so a forgotten temporary
  // file is noticed.
  std::size_t filesIn(const fs::path& d) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(d), fs::directory_iterator()));
  }
};

TEST_F(HttpTest, GetSendsHeadersAndReturnsStatusHeadersAndBody) {
  LoopbackReply reply;
  reply.body = "hello";
  reply.contentType = "text/plain";
  reply.headers = {{"X-Answer", "42"}};
  server.on("/hello", reply);

  HttpRequest req;
  // The route is registered without a query; the server matches on the path and records the query
  // separately.
  req.url = server.url("/hello?a=1&b=two");
  req.headers = {{"X-Client", "zc"}};
  HttpResponse res = fetch(req);
  ASSERT_FALSE(res.isError()) << res.error->message;
  EXPECT_EQ(res.status, 200);
  EXPECT_EQ(res.body, "hello");
  // Header names are matched without regard to case.
  EXPECT_EQ(engine::findHeader(res.headers, "x-answer"), "42");
  EXPECT_EQ(engine::findHeader(res.headers, "Content-Type"), "text/plain");

  auto seen = server.requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "GET");
  EXPECT_EQ(seen[0].path, "/hello");
  EXPECT_EQ(seen[0].query, "a=1&b=two");
  EXPECT_EQ(engine::findHeader(seen[0].headers, "X-Client"), "zc");
  EXPECT_TRUE(seen[0].body.empty());
}

TEST_F(HttpTest, PostSendsBodyAndHeadersUnchanged) {
  server.on("/upload/zorpiid7/customstories", LoopbackReply{});
  // The length has to be given, since the literal holds a zero byte: 12 characters and 3 raw bytes
  // make 15. With the pattern the body is 300015 bytes long.
  const std::string body = std::string("eyJ2YWx1ZSI6\0\x01\xff", 15) + pattern(300000);
  HttpRequest req;
  req.method = "POST";
  req.url = server.url("/upload/zorpiid7/customstories");
  req.headers = {{"Content-Type", "multipart/text"}, {"Filename", "customStories"}};
  req.body = body;
  HttpResponse res = fetch(req);
  ASSERT_FALSE(res.isError()) << res.error->message;
  EXPECT_EQ(res.status, 200);

  auto seen = server.requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].body, body);
  EXPECT_EQ(engine::findHeader(seen[0].headers, "Content-Type"), "multipart/text");
  EXPECT_EQ(engine::findHeader(seen[0].headers, "Filename"), "customStories");
  // Some HTTP clients add an Expect header to large bodies and wait for a go-ahead before sending.
  // This body is large enough to bring that out.
  EXPECT_FALSE(engine::findHeader(seen[0].headers, "Expect"));
}

TEST_F(HttpTest, ErrorStatusesAreAnswersWithTheirBodies) {
  LoopbackReply failing;
  failing.status = 500;
  failing.body = "server trouble";
  server.on("/fail", failing);
  // Nothing is registered under /missing; the 404 and its text are the server's own answer.
  for (auto [path, status, body] :
       {std::tuple{"/missing", 404, "not found"}, std::tuple{"/fail", 500, "server trouble"}}) {
    SCOPED_TRACE(path);
    HttpResponse res = get(path);
    ASSERT_FALSE(res.isError());
    EXPECT_EQ(res.status, status);
    EXPECT_EQ(res.body, body);

    fs::path file = dir / "answer.bin";
    auto events = download(path, file);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().phase, DownloadPhase::Began);
    EXPECT_EQ(events.back().status, status);
    EXPECT_FALSE(events.back().error);
    // The body lands whatever the status; the caller decides what it means.
    EXPECT_EQ(engine::readWholeFile(file), body);
  }
}

TEST_F(HttpTest, DownloadReportsProgressAgainstTheSize) {
  // 1 MiB in pieces of 128 KiB makes 8 pieces, and the pauses between them leave room for several
  // progress events.
  LoopbackReply slow = slowMegabyte(128 * 1024, 10);
  server.on("/0015.tar", slow);
  // The lambda is called on the spot and yields a copy sent chunked. Such an answer announces no
  // length, so expectedSize must stay empty throughout.
  server.on("/chunked.tar", [&] {
    LoopbackReply r = slow;
    r.chunked = true;
    return r;
  }());

  for (auto [path, sized] : {std::pair{"/0015.tar", true}, std::pair{"/chunked.tar", false}}) {
    SCOPED_TRACE(path);
    fs::path file = dir / "0015.tar";
    // Both passes use the same file name, so the first result must go or it could pass for the
    // second.
    fs::remove(file);
    auto events = download(path, file);
    // One Began, at least two Progress and one Ended.
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(events.front().phase, DownloadPhase::Began);
    EXPECT_EQ(events.back().phase, DownloadPhase::Ended);
    std::size_t progress = 0;
    std::uint64_t last = 0;
    for (std::size_t i = 0; i < events.size(); ++i) {
      const DownloadEvent& e = events[i];
      // Everything between the first and the last event has to be Progress.
      if (i > 0 && i + 1 < events.size()) {
        EXPECT_EQ(e.phase, DownloadPhase::Progress);
        ++progress;
      }
      // The count may stand still between events but must not go back.
      EXPECT_GE(e.bytesReceived, last);
      last = e.bytesReceived;
      if (sized)
        EXPECT_EQ(e.expectedSize, std::optional<std::uint64_t>(1u << 20));
      else
        EXPECT_FALSE(e.expectedSize);
      EXPECT_EQ(e.file, file);
    }
    EXPECT_GE(progress, 2u);
    EXPECT_EQ(events.back().bytesReceived, 1u << 20);
    EXPECT_EQ(events.back().status, 200);
    EXPECT_EQ(engine::readWholeFile(file), slow.body);
    EXPECT_EQ(filesIn(dir.path()), 1u);  // no temporary file left
  }
}

TEST_F(HttpTest, TransportFailuresAreErrorValuesAndLeaveNoFile) {
  LoopbackReply late;
  // Ten times the 300 ms limit set below, so the timeout has to strike first.
  late.delayMs = 3000;
  late.body = "too late";
  server.on("/late", late);
  LoopbackReply hangUp;
  hangUp.drop = LoopbackReply::Drop::BeforeReply;
  server.on("/hangup", hangUp);
  LoopbackReply cutShort;
  cutShort.body = pattern(100000);
  cutShort.drop = LoopbackReply::Drop::AfterHeaders;
  // The headers promise 100000 bytes and the connection closes after 20000, so this case fails
  // with data already received.
  cutShort.dropAfterBytes = 20000;
  server.on("/cut", cutShort);
  // Started and stopped again to obtain an address on which nothing listens any more.
  engine::LoopbackServer gone;
  ASSERT_TRUE(gone.start());
  const std::string goneUrl = gone.url("/x");
  gone.stop();

  // Each case pairs an address with the kind of error it must give. The last two are expected to
  // fail as Other: one has a scheme that is not HTTP, the other a line break that would add a
  // header line if it were sent as it stands.
  struct Case {
    std::string url;
    HttpErrorKind kind;
  } cases[] = {
      {server.url("/late"), HttpErrorKind::Timeout},  {server.url("/hangup"), HttpErrorKind::Dropped},
      {server.url("/cut"), HttpErrorKind::Dropped},   {goneUrl, HttpErrorKind::Connect},
      {"file:///etc/hostname", HttpErrorKind::Other}, {server.url("/hello\r\nX-Injected: 1"), HttpErrorKind::Other},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    HttpRequest req;
    req.url = c.url;
    req.timeoutMs = 300;
    auto t0 = std::chrono::steady_clock::now();
    HttpResponse res = fetch(req);
    ASSERT_TRUE(res.isError());
    EXPECT_EQ(res.error->kind, c.kind) << res.error->message;
    EXPECT_FALSE(res.error->message.empty());
    // Without a complete answer the status stays 0, even for the reply that broke off after its
    // headers.
    EXPECT_EQ(res.status, 0);
    // Well below the 3000 ms of the late reply, so the client cannot have waited for it.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(2000));

    fs::path file = dir / "f.mp3";
    auto events = download(req, file);
    ASSERT_FALSE(events.empty());
    ASSERT_TRUE(events.back().error);
    EXPECT_EQ(events.back().error->kind, c.kind);
    EXPECT_FALSE(fs::exists(file));
    // The temporary file has to go too, not just the target.
    EXPECT_EQ(filesIn(dir.path()), 0u);
  }
}

TEST_F(HttpTest, HeadersWithLineBreaksAreRefused) {
  server.on("/a", LoopbackReply{});
  HttpRequest req;
  req.url = server.url("/a");
  req.headers = {{"Filename", "customStories\r\nX-Injected: 1"}};
  HttpResponse res = fetch(req);
  ASSERT_TRUE(res.isError());
  // The server saw no request at all, so the refusal comes before anything is sent.
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(HttpTest, DownloadIntoAMissingDirectoryFailsOnTheNextPump) {
  server.on("/a", LoopbackReply{});
  std::vector<DownloadEvent> events;
  HttpRequest req;
  req.url = server.url("/a");
  client.download(req, dir / "no" / "such" / "a", [&](const DownloadEvent& e) { events.push_back(e); });
  EXPECT_TRUE(events.empty());  // never inside the call that starts it
  // pump returns the number of requests still under way. The failed download is reported and
  // finished within this one call.
  EXPECT_EQ(client.pump(0), 0);
  // The only event is Ended: a download that cannot open its file never reports Began.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].phase, DownloadPhase::Ended);
  ASSERT_TRUE(events[0].error);
  EXPECT_EQ(events[0].error->kind, HttpErrorKind::File);
}

TEST_F(HttpTest, CancelStopsEventsAndDiscardsTheFile) {
  // 64 pieces with 20 ms between them take over a second, which leaves time to cancel midway.
  server.on("/slow", slowMegabyte(16 * 1024, 20));
  std::vector<DownloadEvent> events;
  HttpRequest req;
  req.url = server.url("/slow");
  engine::RequestId id = client.download(req, dir / "slow.bin", [&](const DownloadEvent& e) { events.push_back(e); });
  // Two events mean Began and at least one Progress, so the cancel meets a transfer that is
  // running.
  ASSERT_TRUE(pumpUntil([&] { return events.size() >= 2; }));
  EXPECT_TRUE(client.cancel(id));
  EXPECT_FALSE(client.cancel(id));
  std::size_t seen = events.size();
  EXPECT_EQ(client.pump(50), 0);
  EXPECT_EQ(events.size(), seen);
  // A cancelled download sends no Ended event, so code that waits for one must stop waiting by
  // itself.
  EXPECT_EQ(events.back().phase, DownloadPhase::Progress);
  EXPECT_EQ(filesIn(dir.path()), 0u);
}

TEST_F(HttpTest, PumpWaitsAtMostItsBudgetAndCallsBackOnTheCallersThread) {
  LoopbackReply late;
  // Longer than both pumps below together, so each of them returns with the request still open.
  late.delayMs = 600;
  late.body = "later";
  server.on("/late", late);
  std::optional<std::thread::id> calledOn;
  HttpRequest req;
  req.url = server.url("/late");
  client.send(req, [&](const HttpResponse&) { calledOn = std::this_thread::get_id(); });

  auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(client.pump(0), 1);
  EXPECT_EQ(client.pump(100), 1);
  auto waited = std::chrono::steady_clock::now() - t0;
  // 90 instead of 100 allows for timer rounding. The upper bound of 500 lies below the 600 ms
  // delay, so pump must have returned on its budget and not because the reply came.
  EXPECT_GE(waited, std::chrono::milliseconds(90));
  EXPECT_LT(waited, std::chrono::milliseconds(500));
  ASSERT_TRUE(pumpUntil([&] { return calledOn.has_value(); }));
  EXPECT_EQ(*calledOn, std::this_thread::get_id());
  EXPECT_EQ(client.pump(100), 0);
}

TEST_F(HttpTest, QueriesAreCutFromLogs) {
  EXPECT_EQ(engine::urlForLog("http://m.example/0015.tar?Policy=abc&Signature=def"), "http://m.example/0015.tar?...");
  EXPECT_EQ(engine::urlForLog("https://h/zorpicuentos/newID/0a1b"), "https://h/zorpicuentos/newID/0a1b");
  // The fragment is cut at the # sign, and the question mark behind it does not count as a query.
  EXPECT_EQ(engine::urlForLog("http://h/p#frag?x"), "http://h/p");
  EXPECT_EQ(engine::urlForLog(""), "");

  server.on("/0015.tar", LoopbackReply{});
  engine::setLogSilenced(false);
  engine::setLogVerbose(true);  // the request log is development detail
  ::testing::internal::CaptureStderr();
  HttpResponse res = get("/0015.tar?Key-Pair-Id=SECRETKEY");
  // The capture ends before the log settings are put back and before the checks, so a failed check
  // can print the log.
  std::string log = ::testing::internal::GetCapturedStderr();
  engine::setLogVerbose(false);
  engine::setLogSilenced(true);
  EXPECT_EQ(res.status, 200);
  EXPECT_NE(log.find("/0015.tar?..."), std::string::npos) << log;
  EXPECT_EQ(log.find("SECRETKEY"), std::string::npos) << log;
  ASSERT_FALSE(client.sent().empty());
  EXPECT_EQ(client.sent().back().url, server.url("/0015.tar?..."));
  // Shortening affects only what is logged and listed in sent(); the server still receives the
  // full query.
  EXPECT_EQ(server.requests().back().query, "Key-Pair-Id=SECRETKEY");
}

TEST_F(HttpTest, AnswersPastTheirLimitEndAsErrorsAndNothingIsKept) {
  LoopbackReply sized;
  sized.body = pattern(200000);
  server.on("/sized", sized);
  LoopbackReply unsized = sized;
  // Chunked, so no size is announced and the limit can only act on what arrives: six pieces of
  // 16384 make 98304 bytes, and the seventh goes past 100000.
  unsized.chunked = true;
  unsized.chunkSize = 16 * 1024;
  server.on("/unsized", unsized);
  struct Case {
    const char* path;
    std::uint64_t limit;
    bool tooLarge;
  } cases[] = {
      {"/sized", 100000, true},    // refused on its announced size
      {"/unsized", 100000, true},  // cut off as the bytes arrive
      {"/sized", 200000, false},
      {"/unsized", 200000, false},
  };
  // The last two cases set the limit to exactly the size of the body, which must pass: the limit
  // is inclusive.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " within " + std::to_string(c.limit));
    HttpRequest req;
    req.url = server.url(c.path);
    req.maxBodyBytes = c.limit;
    HttpResponse res = fetch(req);
    fs::path file = dir / "answer.bin";
    auto events = download(req, file);
    ASSERT_FALSE(events.empty());
    if (!c.tooLarge) {
      EXPECT_FALSE(res.isError());
      EXPECT_EQ(res.body.size(), 200000u);
      EXPECT_FALSE(events.back().error);
      EXPECT_EQ(engine::readWholeFile(file)->size(), 200000u);
      // Leaves the directory empty, so the count of leftover files holds whatever the order of the
      // cases.
      fs::remove(file);
      continue;
    }
    ASSERT_TRUE(res.isError());
    EXPECT_EQ(res.error->kind, HttpErrorKind::TooLarge) << res.error->message;
    // What arrived before the limit was reached is dropped, not handed over as a partial body.
    EXPECT_TRUE(res.body.empty());
    ASSERT_TRUE(events.back().error);
    EXPECT_EQ(events.back().error->kind, HttpErrorKind::TooLarge);
    EXPECT_LE(events.back().bytesReceived, c.limit);
    EXPECT_EQ(filesIn(dir.path()), 0u);
  }
}

TEST_F(HttpTest, ATrickleBelowTheFloorRateEnds) {
  LoopbackReply trickle;
  trickle.body = pattern(200);
  trickle.chunkSize = 1;
  // The whole body would take about 10 seconds. Since bytes never stop coming, a limit on silence
  // alone would not end it.
  trickle.chunkDelayMs = 50;  // 20 bytes a second
  server.on("/trickle", trickle);
  HttpRequest req;
  req.url = server.url("/trickle");
  // Together with the floor rate: 20 bytes a second stays under 1000 for the full 1000 ms, so the
  // transfer ends as a Timeout.
  req.stallTimeoutMs = 1000;
  req.floorBytesPerSecond = 1000;
  auto t0 = std::chrono::steady_clock::now();
  auto events = download(req, dir / "0015.tar");
  ASSERT_FALSE(events.empty());
  ASSERT_TRUE(events.back().error);
  EXPECT_EQ(events.back().error->kind, HttpErrorKind::Timeout) << events.back().error->message;
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(4000));
  EXPECT_EQ(filesIn(dir.path()), 0u);
}

TEST_F(HttpTest, RedirectsNeverLeaveHttps) {
  struct Case {
    const char* url;
    std::string schemes;
  } cases[] = {
      {"https://media.example/0015.tar", "https"},
      {"HTTPS://media.example/0015.tar", "https"},
      {"http://media.example/0015.tar", "http,https"},
      {"httpsx", "http,https"},
  };
  // The scheme is compared without regard to case and has to match in full: "httpsx" merely begins
  // with https and gets the list for plain addresses.
  for (const auto& c : cases) EXPECT_EQ(engine::redirectSchemesFor(c.url), c.schemes) << c.url;

  // Over plain http a redirect is still followed.
  LoopbackReply moved;
  moved.status = 302;
  moved.headers = {{"Location", server.url("/there")}};
  server.on("/here", moved);
  LoopbackReply there;
  there.body = "arrived";
  server.on("/there", there);
  HttpResponse res = get("/here");
  ASSERT_FALSE(res.isError()) << res.error->message;
  // The caller sees the final answer, not the 302.
  EXPECT_EQ(res.body, "arrived");
}

TEST_F(HttpTest, AnAddressCanBeLoggedInAFormOfItsOwn) {
  server.on("/zorpicuentos/checkID/zc1/0123456789abcdef0123456789abcdef01234567", LoopbackReply{});
  HttpRequest req;
  req.url = server.url("/zorpicuentos/checkID/zc1/0123456789abcdef0123456789abcdef01234567");
  // Takes the place of url in the log and in sent(), while the request itself goes to url.
  req.logUrl = server.url("/zorpicuentos/checkID/zc1/...");
  engine::setLogSilenced(false);
  engine::setLogVerbose(true);  // the request log is development detail
  ::testing::internal::CaptureStderr();
  HttpResponse res = fetch(req);
  std::string log = ::testing::internal::GetCapturedStderr();
  engine::setLogVerbose(false);
  engine::setLogSilenced(true);
  // Only the full path is registered, so a request sent to the shortened address would have come
  // back as 404.
  EXPECT_EQ(res.status, 200);
  EXPECT_EQ(log.find("0123456789abcdef"), std::string::npos) << log;
  EXPECT_NE(log.find("/checkID/zc1/..."), std::string::npos) << log;
  EXPECT_EQ(client.sent().back().url, req.logUrl);
}

#endif  // ENGINE_HAS_LOOPBACK_SERVER

}  // namespace
