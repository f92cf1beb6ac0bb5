// The app's side of the signed web service: signing, the reply check, the
// pending server event and referral links, over real HTTP.
#include "engine/data/crypto.hpp"
#include "services/web_protocol.hpp"
#include "tests/services/app_fixture.hpp"

namespace {

// Runs the client against a loopback server with the device marked online. A test sets a reply
// with answerWith(), sends one request with checkOnce(), and then looks at state.serverResponse.
class WebClientTest : public nettest::AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    ASSERT_TRUE(loopback.start());
    // The base address ends with a slash because request paths are appended to it directly.
    state.zorpiBaseUrl = loopback.url("/zorpicuentos/");
    state.networkConnected = true;
  }
  // The value goes into the body as raw text, unescaped and unparsed, and the digest covers those
  // same bytes. A test can therefore sign a span that is not one JSON value.
  std::string signedBody(const std::string& valueText) {
    return "{\"value\":" + valueText + ",\"hash\":\"" + engine::sha1Hex(salt() + valueText) + "\"}";
  }
  // Answers every request of the loopback server with `body`.
  void answerWith(const std::string& body) {
    // The body is registered for the signed checkID/zcUser path only, the one checkOnce() asks
    // for. The path is built from the current base address, so a changed address needs a new
    // registration.
    engine::LoopbackReply reply;
    reply.body = body;
    reply.contentType = "application/json";
    loopback.on("/zorpicuentos/checkID/zcUser/" + net.webService.hashMe(state.zorpiBaseUrl + "checkID/zcUser"), reply);
  }
  // Sends the signed checkID and hands its reply to the listener; a
  // transport error is left in `lastError`.
  void checkOnce() {
    bool done = false;
    net.webService.sendSigned("checkID/zcUser", [&](const engine::HttpResponse& r) {
      // Overwritten on every reply, so an error from an earlier call cannot be mistaken for one of
      // this call.
      lastError = r.error ? std::optional(r.error->kind) : std::nullopt;
      net.webService.genericServerResponseListener(r);
      // Set last, so that the wait below ends only after the listener has finished with the reply.
      done = true;
    });
    ASSERT_TRUE(runUntil([&] { return done; }));
  }
  std::optional<engine::HttpErrorKind> lastError;
  // Saves a profile whose settings hold this user record, which is where the link handling finds
  // the user's id and referrer.
  void registered(const engine::Table& user) { saveProfile(engine::Table{{"settings", {{"user", user}}}}); }
};

TEST_F(WebClientTest, RequestsEndWithTheDigestOfTheWholeAddress) {
  std::string address = state.zorpiBaseUrl + "referral/zcUser/ABC";
  EXPECT_EQ(net.webService.hashMe(address), engine::sha1Hex(salt() + address));
  net.webService.sendSigned("referral/zcUser/ABC", [](const engine::HttpResponse&) {});
  ASSERT_TRUE(runUntil([&] { return loopback.requestCount() == 1; }));
  // The server sees only the path, but the digest was made over the full address, scheme and host
  // included.
  EXPECT_EQ(loopback.requests()[0].path, "/zorpicuentos/referral/zcUser/ABC/" + engine::sha1Hex(salt() + address));
  EXPECT_EQ(loopback.requests()[0].method, "GET");
}

TEST_F(WebClientTest, ApprovedRepliesBecomeThePendingEvent) {
  // Set before the table is built, so that the messages made by the listener and the expected ones
  // are in the same language.
  state.interfaceLang = "en";
  struct Case {
    const char* what;
    std::string value;
    std::string type, pointsType, message;
    engine::Table quantity, data;
  } cases[] = {
      {"own referral",
       R"({"responseType":"referral","data":{"auth":"yes","refID":"zcFriend","pointsType":"magicInk","quantity":50}})",
       "referral", "magicInk", zorpiString(ctx, "ownReferralReward", {50, "Magic Ink"}, std::string("en")), 50,
       "zcFriend"},
      {"rewards with numeral texts",
       R"({"responseType":"referralRewards","data":{"newReferrals":"3","pointsType":"fantasy","quantity":"600"}})",
       "referralRewards", "fantasy", zorpiString(ctx, "referralReward", {"600", "Fantasy"}, std::string("en")), "600",
       3},
  };
  for (const auto& c : cases) {
    // Without the reset, the event of the first row would still be pending while the second is
    // judged.
    net.webService.resetServerResponse();
    answerWith(signedBody(c.value));
    checkOnce();
    const auto& e = state.serverResponse;
    EXPECT_EQ(e.pending, "yes") << c.what;
    EXPECT_EQ(e.responseType, c.type) << c.what;
    EXPECT_EQ(e.pointsType, c.pointsType) << c.what;
    // The quantity keeps the JSON type it came with: 50 stays a number and "600" stays a text. The
    // count of referrals does not: "3" arrives as text and is kept as the number 3.
    EXPECT_EQ(e.quantity, c.quantity) << c.what;
    EXPECT_EQ(e.data, c.data) << c.what;
    EXPECT_EQ(e.message, c.message) << c.what;
    // Both messages come from the same string lookup, so they could agree and still lack the
    // amount. This looks for the number itself.
    EXPECT_NE(e.message.find(c.type == "referral" ? "50" : "600"), std::string::npos) << c.what;
  }
}

TEST_F(WebClientTest, AnythingElseChangesNothing) {
  // The first three rows carry this value, which the test before accepts, so only the changed
  // envelope can be the reason for their refusal. The rows with signed bodies turn this round: the
  // envelope is right and the content is not.
  const std::string approved =
      R"({"responseType":"referral","data":{"auth":"yes","refID":"zcFriend","pointsType":"magicInk","quantity":50}})";
  std::string upper = engine::sha1Hex(salt() + approved);
  for (auto& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  struct Case {
    const char* what;
    std::string body;
  } cases[] = {
      {"a blank after the colon",
       "{\"value\": " + approved + ",\"hash\":\"" + engine::sha1Hex(salt() + approved) + "\"}"},
      {"a line break after it", signedBody(approved) + "\n"},
      {"an upper-case hash", "{\"value\":" + approved + ",\"hash\":\"" + upper + "\"}"},
      {"a short body", "{\"value\":{}}"},
      {"not JSON", "<html>busy</html>"},
      {"not approved", signedBody(R"({"responseType":"referral","data":{"auth":"no"}})")},
      {"nothing to report", signedBody(R"({"responseType":"none","data":{}})")},
      {"another kind of points",
       signedBody(
           R"({"responseType":"referral","data":{"auth":"yes","refID":"zcF","pointsType":"gold","quantity":5}})")},
      {"a quantity that is no number",
       signedBody(
           R"({"responseType":"referral","data":{"auth":"yes","refID":"zcF","pointsType":"fantasy","quantity":"lots"}})")},
      {"a referrer id that could not be stored",
       signedBody(
           R"({"responseType":"referral","data":{"auth":"yes","refID":"../x","pointsType":"fantasy","quantity":5}})")},
      {"rewards without a count",
       signedBody(R"({"responseType":"referralRewards","data":{"pointsType":"fantasy","quantity":5}})")},
      {"a count beyond any whole number the app keeps",
       signedBody(
           R"({"responseType":"referralRewards","data":{"newReferrals":18446744073709551615,"pointsType":"fantasy","quantity":5}})")},
  };
  for (const auto& c : cases) {
    // Returns the event to pending "no" and quantity "0", the values that must still be there
    // after the reply.
    net.webService.resetServerResponse();
    answerWith(c.body);
    checkOnce();
    EXPECT_EQ(state.serverResponse.pending, "no") << c.what;
    EXPECT_EQ(state.serverResponse.quantity, "0") << c.what;
  }
  // A transport error changes nothing either (nothing listens on port 1).
  state.zorpiBaseUrl = "http://127.0.0.1:1/zorpicuentos/";
  // The listener is handed the failed response too, so this covers a response that carries an
  // error instead of a body.
  checkOnce();
  EXPECT_EQ(state.serverResponse.pending, "no");
}

// Fifteen digits is the limit for both forms: 999999999999999 passes and 1000000000000000 does
// not. The limit lies below 2^53, so a double still holds every accepted number exactly. A number
// with a zero fraction, such as 50.0, counts as whole; negative numbers and empty texts give
// nothing.
TEST(WholeNumbers, NumbersAndNumeralTextsShareOneBound) {
  struct Case {
    const char* json;
    std::optional<long long> expected;
  } cases[] = {
      {"3", 3},
      {"\"3\"", 3},
      {"0", 0},
      {"50.0", 50},
      {"999999999999999", 999999999999999LL},
      {"\"999999999999999\"", 999999999999999LL},
      {"1000000000000000", std::nullopt},
      {"\"1000000000000000\"", std::nullopt},
      {"18446744073709551615", std::nullopt},  // would wrap round to -1
      {"-1", std::nullopt},
      {"2.5", std::nullopt},
      {"\"-3\"", std::nullopt},
      {"\"\"", std::nullopt},
      {"null", std::nullopt},
  };
  // Each row is parsed as JSON first, so the quoted rows arrive as texts and the others as numbers
  // or null.
  for (const auto& c : cases) EXPECT_EQ(zorpi::wholeNumberIn(engine::Table::parse(c.json)), c.expected) << c.json;
}

TEST_F(WebClientTest, LinkFormsAndConditions) {
  // The one request a valid link may cause: the id from the profile, then the code from the link,
  // then the digest of the full address.
  std::string referral =
      "/zorpicuentos/referral/zcUser/ABC/" + engine::sha1Hex(salt() + state.zorpiBaseUrl + "referral/zcUser/ABC");
  // Each arrange step spoils one condition of a setup that would otherwise send. The network state
  // has three values, and unset, before the probe has answered, must hold a referral back just as
  // false does.
  struct Case {
    const char* what;
    std::string link;
    std::function<void()> arrange;
    bool sent;
  } cases[] = {
      {"one segment", "zorpicuentos://ABC", [] {}, true},
      {"a trailing slash", "zorpicuentos://ABC/", [] {}, true},
      {"two segments", "zorpicuentos://ABC/DEF", [] {}, false},
      {"no code", "zorpicuentos://", [] {}, false},
      {"a code that cannot go into an address", "zorpicuentos://AB%2FC", [] {}, false},
      {"offline", "zorpicuentos://ABC", [&] { state.networkConnected = false; }, false},
      {"before the probe answered", "zorpicuentos://ABC", [&] { state.networkConnected.reset(); }, false},
      {"no profile yet", "zorpicuentos://ABC", [&] { files.remove("profiles"); }, false},
      {"no user record", "zorpicuentos://ABC",
       [&] {
         // The profile exists here but its settings hold no user, unlike the row before, where the
         // whole file is gone.
         saveProfile(engine::Table{{"settings", engine::Table::object()}});
       },
       false},
      {"a referrer already", "zorpicuentos://ABC",
       [&] {
         // A refID in the user record means the referral has been used up, so a later link must
         // not replace it.
         registered({{"zorpiID", "zcUser"}, {"refID", "zcOther"}});
       },
       false},
  };
  for (const auto& c : cases) {
    loopback.clearRequests();
    // The network state and the profile are put back before every row, because the rows change
    // them and would otherwise spoil the ones that follow. arrange() must therefore come after
    // these lines.
    state.networkConnected = true;
    registered({{"zorpiID", "zcUser"}, {"referrals", {{"totalCount", 0}}}});
    c.arrange();
    net.webService.processUrlScheme(c.link);
    // A request that must not come cannot be waited for, so every row runs for a fixed time and
    // the requests are counted afterwards.
    runForMs(200);
    // Fatal on purpose: the next check reads the first request, which must exist.
    ASSERT_EQ(loopback.requestCount(), c.sent ? 1u : 0u) << c.what;
    if (c.sent) {
      EXPECT_EQ(loopback.requests()[0].path, referral) << c.what;
    }
  }
}

TEST_F(WebClientTest, ThePlaceholderIdNeverSendsAReferralTheLinkWaitsForARealId) {
  // Every unregistered user shares the placeholder: a referral sent with it
  // would be credited to no one. The start-up's registration is waited for.
  registered({{"zorpiID", "zorpiid0"}});
  // With the registration still running, the link is kept and not dropped, which the request after
  // the change below proves.
  state.startupRegistrationEnded = false;
  net.webService.processUrlScheme("zorpicuentos://ABC");
  runForMs(500);
  EXPECT_EQ(loopback.requestCount(), 0u);
  // The link was opened under the placeholder, yet the request must carry zcReal, so the id has to
  // be read when the request is sent and not when the link arrives.
  registered({{"zorpiID", "zcReal"}});
  state.startupRegistrationEnded = true;
  ASSERT_TRUE(runUntil([&] { return loopback.requestCount() == 1; }));
  // A search that may only match at position 0 is a prefix test; the digest that follows is left
  // out of it.
  EXPECT_EQ(loopback.requests()[0].path.rfind("/zorpicuentos/referral/zcReal/ABC/", 0), 0u);

  // A registration that ended without a real id leaves nothing to wait for.
  loopback.clearRequests();
  // The registration still counts as ended here, so with the placeholder back in the profile the
  // second link has no real id to expect.
  registered({{"zorpiID", "zorpiid0"}});
  net.webService.processUrlScheme("zorpicuentos://DEF");
  runForMs(500);
  EXPECT_EQ(loopback.requestCount(), 0u);
}

TEST_F(WebClientTest, NothingIsSentAfterAnUnauthorisedChange) {
  registered({{"zorpiID", "zcUser"}});
  state.startupRegistrationEnded = true;
  // Everything else allows sending: the network is up, the id is real and the registration has
  // ended. Only this flag can be what stops the link and the direct call.
  state.tamperDetected = true;
  net.webService.processUrlScheme("zorpicuentos://ABC");
  // A return of 0 stands for "no request made", and the callback must not run either, not even
  // with an error.
  EXPECT_EQ(net.webService.sendSigned("newID", [](const engine::HttpResponse&) { ADD_FAILURE(); }), 0u);
  runForMs(500);
  EXPECT_EQ(loopback.requestCount(), 0u);
}

// Two users through the SQLite-backed web service: the friend redeems the
// referrer's code from a link, and the referrer's next check brings the reward.
class ReferralEndToEnd : public nettest::AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    startWebService();
    state.networkConnected = true;
  }
  // Sends one request and waits for its value. A reply that is not accepted gives a null table, so
  // the caller's own checks fail instead of the run breaking off here.
  engine::Table signedValue(const std::string& path) {
    std::optional<engine::Table> value;
    bool done = false;
    net.webService.sendSigned(path, [&](const engine::HttpResponse& r) {
      value = net.webService.acceptedValue(r);
      done = true;
    });
    EXPECT_TRUE(runUntil([&] { return done; }));
    return value.value_or(engine::Table());
  }
  // Registration takes two requests: newID hands out an id, and confirmID must return the same
  // one. The id is read under "newID" in the first reply and under "zorpiID" in the second. A
  // missing id becomes an empty text, so the function can still return after a failed check.
  std::string registerUser() {
    auto fresh = zorpi::WebServiceClient::idIn(signedValue("newID"), "newID");
    EXPECT_TRUE(fresh);
    auto confirmed = zorpi::WebServiceClient::idIn(signedValue("confirmID/" + fresh.value_or("")), "zorpiID");
    EXPECT_EQ(confirmed, fresh);
    return confirmed.value_or("");
  }
};

TEST_F(ReferralEndToEnd, AFriendComesThroughAReferralLink) {
  std::string referrer = registerUser(), newcomer = registerUser();
  // The app now acts as the newcomer, while the referrer's id serves as the code in the link.
  saveProfile(engine::Table{{"settings", {{"user", {{"zorpiID", newcomer}}}}}});
  net.webService.processUrlScheme("zorpicuentos://" + referrer);
  ASSERT_TRUE(runUntil([&] { return state.serverResponse.pending == "yes"; }));
  EXPECT_EQ(state.serverResponse.responseType, "referral");
  EXPECT_EQ(state.serverResponse.data, referrer);
  EXPECT_EQ(state.serverResponse.pointsType, "magicInk");
  EXPECT_EQ(state.serverResponse.quantity, 200);

  // The same link again: the newcomer has a referrer now.
  net.webService.resetServerResponse();
  net.webService.processUrlScheme("zorpicuentos://" + referrer);
  // No event is expected, so there is nothing to wait for and a fixed time is given instead.
  runForMs(300);
  EXPECT_EQ(state.serverResponse.pending, "no");

  // The referrer's start: checkID reports the one new referral, once.
  for (int expected : {1, 0}) {
    net.webService.resetServerResponse();
    bool done = false;
    // The request names the referrer although the saved profile is the newcomer's; the id in the
    // path decides whose rewards are reported.
    net.webService.sendSigned("checkID/" + referrer, [&](const engine::HttpResponse& r) {
      net.webService.genericServerResponseListener(r);
      done = true;
    });
    ASSERT_TRUE(runUntil([&] { return done; }));
    if (expected == 0) {
      EXPECT_EQ(state.serverResponse.pending, "no");
      continue;
    }
    EXPECT_EQ(state.serverResponse.pending, "yes");
    EXPECT_EQ(state.serverResponse.responseType, "referralRewards");
    EXPECT_EQ(state.serverResponse.data, 1);
    EXPECT_EQ(state.serverResponse.quantity, 200);
  }
}

// ---- answers a hostile service could give ----

const std::string kRewards =
    R"({"responseType":"referralRewards","data":{"newReferrals":3,"pointsType":"magicInk","quantity":600}})";

TEST_F(WebClientTest, RepliesThatMustNotBeBelieved) {
  // The first two bodies have a correct hash over the text between the fixed pieces, so the
  // refusal has to come from comparing that text with what the reply decodes to. In the second,
  // the span closes its object and then goes on with another member.
  struct Case {
    const char* what;
    std::string body;
    bool transportError;
  } cases[] = {
      // The span is signed, but with a repeated "value" the decoded reply
      // reads the second one.
      {"a span that decodes to something else", signedBody(R"({"responseType":"none","data":{}},"value":)" + kRewards),
       false},
      {"a span that is no JSON text of its own", signedBody(R"({"responseType":"none"},"extra":1)"), false},
      // Well signed, but far above what a reply needs: cut off while it arrives.
      {"a reply too big to hold",
       signedBody(R"({"responseType":"referralRewards","pad":")" + std::string(100000, 'x') +
                  R"(","data":{"newReferrals":3,"pointsType":"magicInk","quantity":600}})"),
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    net.webService.resetServerResponse();
    answerWith(c.body);
    checkOnce();
    EXPECT_EQ(state.serverResponse.pending, "no");
    // Separates the two ways to fail: the first two replies arrive whole and are refused by the
    // check, while the third ends as a transport error.
    EXPECT_EQ(lastError.has_value(), c.transportError);
    if (c.transportError) {
      EXPECT_EQ(*lastError, engine::HttpErrorKind::TooLarge);
    }
  }
  // The honest form of the same reward is believed.
  answerWith(signedBody(kRewards));
  checkOnce();
  EXPECT_EQ(state.serverResponse.pending, "yes");
  EXPECT_EQ(state.serverResponse.quantity, 600);
}

TEST_F(WebClientTest, SignedAddressesAreLoggedWithoutTheirDigest) {
  const std::string digest = net.webService.hashMe(state.zorpiBaseUrl + "checkID/zcUser");
  // Logging has to be on, or the search for the digest would pass on an empty log. The check for
  // the shortened address proves that the request was logged at all.
  engine::setLogSilenced(false);
  engine::setLogVerbose(true);  // the request log is development detail
  ::testing::internal::CaptureStderr();
  answerWith(signedBody(kRewards));
  checkOnce();
  std::string log = ::testing::internal::GetCapturedStderr();
  // Both switches outlive the test, so they are put back for the tests that follow.
  engine::setLogVerbose(false);
  engine::setLogSilenced(true);
  EXPECT_EQ(log.find(digest), std::string::npos) << log;
  EXPECT_NE(log.find("/zorpicuentos/checkID/zcUser/..."), std::string::npos) << log;
  // The record of sent requests must hold the shortened address as well, and it must not be empty
  // before its last entry is read.
  ASSERT_FALSE(http.sent().empty());
  EXPECT_EQ(http.sent().back().url, state.zorpiBaseUrl + "checkID/zcUser/...");
  // The server still got the whole signed address.
  EXPECT_EQ(loopback.requests().back().path, "/zorpicuentos/checkID/zcUser/" + digest);
}

TEST_F(WebClientTest, RemoteNamesFromOutsideStayOneNameOnTheServer) {
  rt.settings.set(zorpi::setting::kMediaServerUrl, "http://media.example/");
  const std::string sig = signature();
  // Characters with a meaning in an address are percent-encoded, so a name stays one path segment:
  // "?" becomes %3F and "#" becomes %23. A "%" is encoded too, so "%2F" turns into "%252F" and
  // decodes on the server to the text "%2F", not to a slash. The ñ is two UTF-8 bytes, each
  // encoded by itself.
  struct Case {
    std::string remote, address;
  } cases[] = {
      {"zorpiLibrary-v2020.tar", "http://media.example/zorpiLibrary-v2020.tar" + sig},
      {"0015--es-cas-qx--la-estrella.mp3", "http://media.example/0015--es-cas-qx--la-estrella.mp3" + sig},
      {"zorpiLibrary-v 2020?x=1#y.tar", "http://media.example/zorpiLibrary-v%202020%3Fx%3D1%23y.tar" + sig},
      {"zorpiLibrary-v2020%2F..%2F.tar", "http://media.example/zorpiLibrary-v2020%252F..%252F.tar" + sig},
      {"zorpiLibrary-\xC3\xB1.tar", "http://media.example/zorpiLibrary-%C3%B1.tar" + sig},
  };
  for (const auto& c : cases) EXPECT_EQ(net.downloads.mediaAddress(c.remote), c.address) << c.remote;
}

}  // namespace
