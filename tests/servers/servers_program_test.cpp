// The zorpi-servers program: starts both servers, publishes the updates-info
// files, answers signed requests, and ends cleanly on SIGTERM.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "engine/core/settings.hpp"
#include "engine/io/log.hpp"
#include "services/saved_tables.hpp"
#include "services/web_protocol.hpp"
#include "state/settings.hpp"
#include "tests/support/net_support.hpp"

extern char** environ;

namespace {

std::string readySetting(const std::string& text, const std::string& name) {
  auto at = text.find(name + "=");
  if (at == std::string::npos) return "";
  auto end = text.find('\n', at);
  return text.substr(at + name.size() + 1, end - at - name.size() - 1);
}

TEST(ServersProgram, ServesUntilTerminated) {
  const std::string program = std::string(ZC_BUILD_DIR) + "/zorpi-servers";
  if (!std::filesystem::exists(program)) GTEST_SKIP() << "zorpi-servers is not built";
  engine::setLogSilenced(true);
  testsupport::TempDir dir;
  std::filesystem::create_directories(dir / "media");
  std::vector<std::string> args{program,
                                "--media-dir",
                                (dir / "media").string(),
                                "--db",
                                (dir / "users.sqlite").string(),
                                "--media-port",
                                "0",
                                "--ws-port",
                                "0",
                                "--ready-file",
                                (dir / "ready").string(),
                                "--quiet"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ), 0);
  for (int i = 0; i < 400 && !std::filesystem::exists(dir / "ready"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::string ready = nettest::readFile(dir / "ready");
  std::string mediaUrl = readySetting(ready, "mediaServerUrl"), wsUrl = readySetting(ready, "zorpiBaseUrl");

  engine::Settings settings;
  zorpi::fillAppSettings(settings);
  auto info = nettest::fetch(mediaUrl + "updatesInfoV2Linux" + settings.get(zorpi::setting::kUrlSignature));
  auto unsigned_ = nettest::fetch(mediaUrl + "updatesInfoV2Linux");
  auto fresh = nettest::fetch(zorpi::signAddress(settings.get(zorpi::setting::kRequestSalt), wsUrl + "newID"));

  ::kill(pid, SIGTERM);
  int status = -1;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  engine::setLogSilenced(false);

  EXPECT_EQ(info.status, 200);
  EXPECT_EQ(zorpi::decodeSavedTable(info.body, settings.get(zorpi::setting::kStampKey)).check, zorpi::StampCheck::Ok);
  EXPECT_EQ(unsigned_.status, 403);
  EXPECT_EQ(fresh.status, 200);
  EXPECT_TRUE(zorpi::checkSignedReply(settings.get(zorpi::setting::kRequestSalt), fresh.body));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(std::filesystem::exists(dir / "users.sqlite"));
}

}  // namespace
