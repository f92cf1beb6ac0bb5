// The connectivity probe: its timing on the wall clock and what its answers mean.
#include "app_fixture.hpp"

namespace {

class ProbeTest : public nettest::AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    ASSERT_TRUE(loopback.start());
    // The server must be running before its URL is taken for the probe setting.
    rt.settings.set(zorpi::setting::kProbeUrl, loopback.url("/favicon.ico"));
  }
  // Puts the virtual wall clock at `second` (whole), keeping the app clock.
  void setWallSecond(int64_t second) {
    auto* v = rt.clock.virtualSource();
    // shiftWall takes a difference, not a target: from 90.5 to second 100 it is 9.5.
    v->shiftWall(static_cast<double>(second) - rt.clock.wall());
  }
  // Either answer ends the wait, so a value left from an earlier probe must be reset first or this
  // returns at once.
  bool answered() { return runUntil([&] { return state.networkConnected.has_value(); }); }
};

TEST_F(ProbeTest, RunsOnlyWhenMoreThanTenWholeSecondsHavePassed) {
  loopback.on("/favicon.ico", engine::LoopbackReply{});
  state.lastNetworkCheckTime = 90;
  // 100 - 90 is exactly 10, which is not yet enough; at 101 the difference is 11 and the probe
  // goes out.
  setWallSecond(100);
  net.probe.testNetworkConnection();
  EXPECT_EQ(state.lastNetworkCheckTime, 90);
  EXPECT_TRUE(http.sent().empty());

  setWallSecond(101);
  net.probe.testNetworkConnection();
  // The time is stamped on sending, before any answer, which is what holds back the next call.
  EXPECT_EQ(state.lastNetworkCheckTime, 101);
  ASSERT_EQ(http.sent().size(), 1u);
  net.probe.testNetworkConnection();  // the same second: no second probe
  EXPECT_EQ(http.sent().size(), 1u);
  EXPECT_TRUE(answered());
  EXPECT_EQ(state.networkConnected, true);
}

TEST_F(ProbeTest, AsAFrameListenerItRunsOnTheFirstFrameAndEveryElevenSeconds) {
  loopback.on("/favicon.ico", engine::LoopbackReply{});
  state.lastNetworkCheckTime = 0;
  setWallSecond(1767225600);
  net.probe.registerListener();
  EXPECT_EQ(net.probe.registerListener(), net.probe.registerListener());
  rt.frame();
  EXPECT_EQ(http.sent().size(), 1u);
  // After 10.5 s the whole-second difference is 10, so nothing is sent; one second later it is 11.
  runForMs(10500);
  EXPECT_EQ(http.sent().size(), 1u);
  runForMs(1000);
  EXPECT_EQ(http.sent().size(), 2u);
}

TEST_F(ProbeTest, SurvivesAWallClockSetBackwards) {
  loopback.on("/favicon.ico", engine::LoopbackReply{});
  // The last check lies in the future, so the difference is negative. Waiting for it to exceed 10
  // would stop probing until the clock caught up.
  state.lastNetworkCheckTime = 2000000000;
  setWallSecond(1767225600);
  net.probe.testNetworkConnection();
  EXPECT_EQ(state.lastNetworkCheckTime, 1767225600);
  EXPECT_EQ(http.sent().size(), 1u);
}

TEST_F(ProbeTest, AnyStatusMeansConnected) {
  for (int status : {200, 301, 404, 500}) {
    engine::LoopbackReply reply;
    reply.status = status;
    loopback.on("/favicon.ico", reply);
    state.networkConnected.reset();
    // Without the zeroed time, the ten-second rule would hold back the probe for the next status.
    state.lastNetworkCheckTime = 0;
    net.probe.testNetworkConnection();
    EXPECT_TRUE(answered()) << status;
    EXPECT_EQ(state.networkConnected, true) << status;
  }
}

TEST_F(ProbeTest, NoAnswerMeansNotConnected) {
  engine::LoopbackReply slow;
  slow.delayMs = 6000;  // beyond the probe's 4 s
  loopback.on("/favicon.ico", slow);
  net.probe.testNetworkConnection();
  ASSERT_TRUE(answered());
  EXPECT_EQ(state.networkConnected, false);

  engine::LoopbackReply dropped;
  dropped.drop = engine::LoopbackReply::Drop::BeforeReply;
  loopback.on("/favicon.ico", dropped);
  // Starting from true shows that a dropped connection overwrites an earlier success; the wait is
  // therefore for false, not for any value.
  state.networkConnected = true;
  state.lastNetworkCheckTime = 0;
  net.probe.testNetworkConnection();
  ASSERT_TRUE(runUntil([&] { return state.networkConnected == false; }));

  loopback.stop();  // nobody listens any more
  state.networkConnected.reset();
  state.lastNetworkCheckTime = 0;
  net.probe.testNetworkConnection();
  ASSERT_TRUE(answered());
  EXPECT_EQ(state.networkConnected, false);
}

}  // namespace
