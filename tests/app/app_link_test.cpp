// A link that opens the running app reaches the referral request through the
// app shell's script word "open".
#include <gtest/gtest.h>

#include <fstream>

#include "app/app_shell.hpp"
#include "engine/data/crypto.hpp"
#include "engine/io/log.hpp"
#include "engine/testing/loopback_server.hpp"
#include "services/saved_tables.hpp"
#include "state/global_state.hpp"
#include "tests/support/net_support.hpp"

namespace {

TEST(AppLinks, TheScriptWordOpenHandsTheLinkToTheReferralRequest) {
  engine::setLogSilenced(true);
  engine::LoopbackServer service;
  ASSERT_TRUE(service.start());
  testsupport::TempDir dir;
  nettest::writeFile(dir / "script.txt", "400 open zorpicuentos://ABC\n");

  zorpi::LaunchOptions opts;
  opts.headless = true;
  opts.dataDir = (dir / "docs").string();
  opts.tempDir = (dir / "tmp").string();
  opts.resourceDir = ZC_RESOURCE_DIR;
  opts.scriptFile = (dir / "script.txt").string();
  opts.frames = 48;
  // The probe asks the same loopback server: any answer means connected.
  opts.settings.emplace_back("probeUrl", service.url("/probe"));
  zorpi::AppShell shell(opts);
  std::string error;
  int status = 0;
  ASSERT_TRUE(shell.start(error, status)) << error;
  auto& ctx = shell.context();
  ctx.state.zorpiBaseUrl = service.url("/zorpicuentos/");
  ctx.state.networkConnected = true;
  ASSERT_TRUE(zorpi::saveTable(ctx, engine::Table{{"settings", {{"user", {{"zorpiID", "zcUser"}}}}}}, "profiles"));
  shell.run();
  engine::setLogSilenced(false);

  // Besides the probe and the start-up's id check, exactly one referral request.
  std::string address = ctx.state.zorpiBaseUrl + "referral/zcUser/ABC";
  std::vector<std::string> referrals;
  for (auto& r : service.requests())
    if (r.path.rfind("/zorpicuentos/referral/", 0) == 0) referrals.push_back(r.path);
  ASSERT_EQ(referrals.size(), 1u);
  EXPECT_EQ(referrals[0],
            "/zorpicuentos/referral/zcUser/ABC/" + engine::sha1Hex(ctx.rt.settings.get("requestSalt") + address));
}

}  // namespace
