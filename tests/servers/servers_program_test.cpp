// The zorpi-servers program: starts both servers, publishes the updates-info
// files, answers signed requests, and ends cleanly on SIGTERM.
#include <gtest/gtest.h>

#include "engine/core/settings.hpp"
#include "engine/io/log.hpp"
#include "services/saved_tables.hpp"
#include "services/web_protocol.hpp"
#include "state/settings.hpp"
#include "tests/support/net_support.hpp"
#include "tests/support/servers_process.hpp"

namespace {

TEST(ServersProgram, ServesUntilTerminated) {
  // The program is a separate build target, so its absence skips the test instead of failing it.
  if (!std::filesystem::exists(nettest::ServersProcess::program())) GTEST_SKIP() << "zorpi-servers is not built";
  engine::setLogSilenced(true);
  testsupport::TempDir dir;
  std::filesystem::create_directories(dir / "media");
  nettest::ServersProcess servers;
  ASSERT_TRUE(servers.start(dir / "media", dir.path()));
  const std::string mediaUrl = servers.mediaUrl, wsUrl = servers.wsUrl;

  engine::Settings settings;
  // The signature, salt and stamp key come from the app's own settings, so the test also shows
  // that app and program agree on them.
  zorpi::fillAppSettings(settings);
  auto info = nettest::fetch(mediaUrl + "updatesInfoV2Linux" + settings.get(zorpi::setting::kUrlSignature));
  auto unsigned_ = nettest::fetch(mediaUrl + "updatesInfoV2Linux");
  auto fresh = nettest::fetch(zorpi::signAddress(settings.get(zorpi::setting::kRequestSalt), wsUrl + "newID"));

  // Stopped before the expectations, so the replies are judged from copies and the log is switched
  // back on first. An exit status of 0 shows an orderly end.
  const int exitStatus = servers.stop();
  engine::setLogSilenced(false);

  EXPECT_EQ(info.status, 200);
  EXPECT_EQ(zorpi::decodeSavedTable(info.body, settings.get(zorpi::setting::kStampKey)).check, zorpi::StampCheck::Ok);
  // The same file without the signature is refused, so the 200 above is due to the signature.
  EXPECT_EQ(unsigned_.status, 403);
  EXPECT_EQ(fresh.status, 200);
  EXPECT_TRUE(zorpi::checkSignedReply(settings.get(zorpi::setting::kRequestSalt), fresh.body));
  EXPECT_EQ(exitStatus, 0);
  // The program keeps its user database in the second directory given to start.
  EXPECT_TRUE(std::filesystem::exists(dir / "users.sqlite"));
}

}  // namespace
