#pragma once
// The zorpi-servers program run by a test: started on free ports with its
// addresses read from the ready file, stopped with SIGTERM.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/net_support.hpp"

extern char** environ;

namespace nettest {

class ServersProcess {
 public:
  static std::string program() { return std::string(ZC_BUILD_DIR) + "/zorpi-servers"; }

  ~ServersProcess() { stop(); }

  // Serves `mediaDir`, keeps users in `folder`/users.sqlite; false when the
  // program did not start or report its addresses.
  bool start(const std::filesystem::path& mediaDir, const std::filesystem::path& folder) {
    const auto ready = folder / "ready";
    std::vector<std::string> args{
        program(),      "--media-dir", mediaDir.string(), "--db", (folder / "users.sqlite").string(),
        "--media-port", "0",           "--ws-port",       "0",    "--ready-file",
        ready.string(), "--quiet"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, args[0].c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    for (int i = 0; i < 400 && !std::filesystem::exists(ready); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const std::string text = readFile(ready);
    mediaUrl = setting(text, "mediaServerUrl");
    wsUrl = setting(text, "zorpiBaseUrl");
    return !mediaUrl.empty() && !wsUrl.empty();
  }

  // Sends SIGTERM and waits: the exit status, or -1 when it did not exit by itself.
  int stop() {
    if (pid_ <= 0) return -1;
    ::kill(pid_, SIGTERM);
    int status = -1;
    const bool waited = ::waitpid(pid_, &status, 0) == pid_;
    pid_ = 0;
    return waited && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string mediaUrl, wsUrl;

 private:
  static std::string setting(const std::string& text, const std::string& name) {
    auto at = text.find(name + "=");
    if (at == std::string::npos) return "";
    auto end = text.find('\n', at);
    return text.substr(at + name.size() + 1, end - at - name.size() - 1);
  }
  pid_t pid_ = 0;
};

}  // namespace nettest
