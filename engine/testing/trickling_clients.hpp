#pragma once
#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace engine {

// Slow clients for tests and benchmarks of servers: each connects to
// 127.0.0.1:`port`, sends the start of a GET request and then one more byte
// of a header every `everyMs`, never finishing it. A server that gives each
// connection a thread until its request is complete loses one to each.
class TricklingClients {
 public:
  TricklingClients(int port, int count, int everyMs, const std::string& path = "/");
  ~TricklingClients();  // stops and hangs up
  TricklingClients(const TricklingClients&) = delete;
  TricklingClients& operator=(const TricklingClients&) = delete;

  // How many could connect.
  std::size_t connected() const { return fds_.size(); }

 private:
  std::vector<int> fds_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// A TCP connection to 127.0.0.1:`port`; -1 when it cannot be made.
int connectToLoopback(int port);

}  // namespace engine
