// Answers a hostile web service or media server could give: too big, signed
// over one text but reading as another; and addresses built from what such
// a server sent.
#include "app_fixture.hpp"
#include "engine/data/crypto.hpp"
#include "services/web_protocol.hpp"

namespace {

class HostileReplies : public nettest::AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    ASSERT_TRUE(loopback.start());
    state.zorpiBaseUrl = loopback.url("/zorpicuentos/");
    state.networkConnected = true;
    state.interfaceLang = "en";
  }
  // The envelope around `valueText` with the right digest of exactly that text.
  std::string signedBody(const std::string& valueText) {
    return "{\"value\":" + valueText + ",\"hash\":\"" + engine::sha1Hex(salt() + valueText) + "\"}";
  }
  // The checkID reply is `body`; the listener's verdict is left in serverResponse.
  void checkWith(const std::string& body) {
    engine::LoopbackReply reply;
    reply.body = body;
    reply.contentType = "application/json";
    loopback.on("/zorpicuentos/checkID/zcUser/" + net.webService.hashMe(state.zorpiBaseUrl + "checkID/zcUser"), reply);
    net.webService.resetServerResponse();
    bool done = false;
    net.webService.sendSigned("checkID/zcUser", [&](const engine::HttpResponse& r) {
      error = r.error ? std::optional(r.error->kind) : std::nullopt;
      net.webService.genericServerResponseListener(r);
      done = true;
    });
    ASSERT_TRUE(runUntil([&] { return done; }));
  }
  std::optional<engine::HttpErrorKind> error;
};

const std::string kRewards =
    R"({"responseType":"referralRewards","data":{"newReferrals":3,"pointsType":"magicInk","quantity":600}})";

TEST_F(HostileReplies, RepliesThatMustNotBeBelieved) {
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
    checkWith(c.body);
    EXPECT_EQ(state.serverResponse.pending, "no");
    EXPECT_EQ(error.has_value(), c.transportError);
    if (c.transportError) {
      EXPECT_EQ(*error, engine::HttpErrorKind::TooLarge);
    }
  }
  // The honest form of the same reward is believed.
  checkWith(signedBody(kRewards));
  EXPECT_EQ(state.serverResponse.pending, "yes");
  EXPECT_EQ(state.serverResponse.quantity, 600);
}

TEST_F(HostileReplies, SignedAddressesAreLoggedWithoutTheirDigest) {
  const std::string digest = net.webService.hashMe(state.zorpiBaseUrl + "checkID/zcUser");
  engine::setLogSilenced(false);
  ::testing::internal::CaptureStderr();
  checkWith(signedBody(kRewards));
  std::string log = ::testing::internal::GetCapturedStderr();
  engine::setLogSilenced(true);
  EXPECT_EQ(log.find(digest), std::string::npos) << log;
  EXPECT_NE(log.find("/zorpicuentos/checkID/zcUser/..."), std::string::npos) << log;
  ASSERT_FALSE(http.sent().empty());
  EXPECT_EQ(http.sent().back().url, state.zorpiBaseUrl + "checkID/zcUser/...");
  // The server still got the whole signed address.
  EXPECT_EQ(loopback.requests().back().path, "/zorpicuentos/checkID/zcUser/" + digest);
}

TEST_F(HostileReplies, RemoteNamesFromOutsideStayOneNameOnTheServer) {
  rt.settings.set(zorpi::setting::kMediaServerUrl, "http://media.example/");
  const std::string sig = signature();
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
