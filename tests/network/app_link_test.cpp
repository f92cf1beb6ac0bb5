// A link that opens the running app reaches the referral request through the
// app shell's script word "open".
#include <gtest/gtest.h>

#include <fstream>

#include "app/app_shell.hpp"
#include "app/global_state.hpp"
#include "engine/data/crypto.hpp"
#include "engine/io/log.hpp"
#include "engine/testing/loopback_server.hpp"
#include "net_support.hpp"
#include "services/saved_tables.hpp"

namespace {

TEST(AppLinks, TheScriptWordOpenHandsTheLinkToTheReferralRequest) {
  engine::setLogSilenced(true);
  engine::LoopbackServer service;
  ASSERT_TRUE(service.start());
  nettest::ScratchDir dir;
  // The script has to be on disk before the shell is built, because the options carry only its
  // path.
  nettest::writeFile(dir / "script.txt", "400 open zorpicuentos://ABC\n");

  zorpi::LaunchOptions opts;
  opts.headless = true;
  opts.dataDir = (dir / "docs").string();
  opts.tempDir = (dir / "tmp").string();
  opts.resourceDir = ZC_RESOURCE_DIR;
  opts.scriptFile = (dir / "script.txt").string();
  opts.frames = 48;
  zorpi::AppShell shell(opts);
  std::string error;
  int status = 0;
  ASSERT_TRUE(shell.start(error, status)) << error;
  auto& ctx = shell.context();
  // The base URL is redirected after the start and before the run, so the request goes to the
  // loopback server. The saved profile supplies the zorpiID that becomes the middle part of
  // referral/zcUser/ABC.
  ctx.state.zorpiBaseUrl = service.url("/zorpicuentos/");
  ctx.state.networkConnected = true;
  ASSERT_TRUE(zorpi::saveTable(ctx, engine::Table{{"settings", {{"user", {{"zorpiID", "zcUser"}}}}}}, "profiles"));
  shell.run();
  engine::setLogSilenced(false);

  ASSERT_EQ(service.requestCount(), 1u);
  // The digest is the SHA-1 of the salt followed by the whole address, host included, though the
  // server sees only the path. It is appended as the last path segment.
  std::string address = ctx.state.zorpiBaseUrl + "referral/zcUser/ABC";
  EXPECT_EQ(service.requests()[0].path,
            "/zorpicuentos/referral/zcUser/ABC/" + engine::sha1Hex(ctx.rt.settings.get("requestSalt") + address));
}

}  // namespace
