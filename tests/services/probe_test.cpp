// The connectivity probe: its timing on the wall clock and what its answers mean.
#include "tests/services/app_fixture.hpp"

namespace {

class ProbeTest : public nettest::AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    ASSERT_TRUE(loopback.start());
    rt.settings.set(zorpi::setting::kProbeUrl, loopback.url("/favicon.ico"));
  }
  // The probe's address answers with `reply`.
  void answerWith(const engine::LoopbackReply& reply = {}) { loopback.on("/favicon.ico", reply); }
  // Puts the virtual wall clock at `second` (whole), keeping the app clock.
  void setWallSecond(int64_t second) {
    auto* v = rt.clock.virtualSource();
    v->shiftWall(static_cast<double>(second) - rt.clock.wall());
  }
  // Asks for a probe at wall second `now`, the last one having run at `lastCheck`.
  void probeAt(int64_t now, int64_t lastCheck) {
    state.lastNetworkCheckTime = lastCheck;
    setWallSecond(now);
    net.probe.testNetworkConnection();
  }
  // Runs a probe that is due at once, starting from `known`; true once its answer has changed that.
  bool probeAnswers(std::optional<bool> known = std::nullopt) {
    state.networkConnected = known;
    state.lastNetworkCheckTime = 0;
    net.probe.testNetworkConnection();
    return runUntil([&] { return state.networkConnected != known; });
  }
};

TEST_F(ProbeTest, RunsOnlyWhenMoreThanTenWholeSecondsHavePassed) {
  answerWith();
  probeAt(100, 90);
  EXPECT_EQ(state.lastNetworkCheckTime, 90);
  EXPECT_TRUE(http.sent().empty());

  setWallSecond(101);
  net.probe.testNetworkConnection();
  EXPECT_EQ(state.lastNetworkCheckTime, 101);
  ASSERT_EQ(http.sent().size(), 1u);
  net.probe.testNetworkConnection();  // the same second: no second probe
  EXPECT_EQ(http.sent().size(), 1u);
  EXPECT_TRUE(runUntil([&] { return state.networkConnected.has_value(); }));
  EXPECT_EQ(state.networkConnected, true);
}

TEST_F(ProbeTest, AsAFrameListenerItRunsOnTheFirstFrameAndEveryElevenSeconds) {
  answerWith();
  state.lastNetworkCheckTime = 0;
  setWallSecond(1767225600);
  net.probe.registerListener();
  EXPECT_EQ(net.probe.registerListener(), net.probe.registerListener());
  rt.frame();
  EXPECT_EQ(http.sent().size(), 1u);
  runForMs(10500);
  EXPECT_EQ(http.sent().size(), 1u);
  runForMs(1000);
  EXPECT_EQ(http.sent().size(), 2u);
}

TEST_F(ProbeTest, SurvivesAWallClockSetBackwards) {
  answerWith();
  probeAt(1767225600, 2000000000);
  EXPECT_EQ(state.lastNetworkCheckTime, 1767225600);
  EXPECT_EQ(http.sent().size(), 1u);
}

TEST_F(ProbeTest, AnyStatusMeansConnected) {
  for (int status : {200, 301, 404, 500}) {
    engine::LoopbackReply reply;
    reply.status = status;
    answerWith(reply);
    EXPECT_TRUE(probeAnswers()) << status;
    EXPECT_EQ(state.networkConnected, true) << status;
  }
}

TEST_F(ProbeTest, NoAnswerMeansNotConnected) {
  engine::LoopbackReply slow;
  slow.delayMs = 6000;  // beyond the probe's 4 s
  answerWith(slow);
  ASSERT_TRUE(probeAnswers());
  EXPECT_EQ(state.networkConnected, false);

  engine::LoopbackReply dropped;
  dropped.drop = engine::LoopbackReply::Drop::BeforeReply;
  answerWith(dropped);
  ASSERT_TRUE(probeAnswers(true));
  EXPECT_EQ(state.networkConnected, false);

  loopback.stop();  // nobody listens any more
  ASSERT_TRUE(probeAnswers());
  EXPECT_EQ(state.networkConnected, false);
}

}  // namespace
