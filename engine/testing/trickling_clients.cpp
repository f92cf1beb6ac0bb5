#include "engine/testing/trickling_clients.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string_view>

namespace engine {

namespace {

void sendAll(int fd, std::string_view s) { (void)::send(fd, s.data(), s.size(), MSG_NOSIGNAL); }

}  // namespace

int connectToLoopback(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

TricklingClients::TricklingClients(int port, int count, int everyMs, const std::string& path) {
  for (int i = 0; i < count; ++i) {
    int fd = connectToLoopback(port);
    if (fd < 0) continue;
    sendAll(fd, "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ");
    fds_.push_back(fd);
  }
  thread_ = std::thread([this, everyMs] {
    while (!stop_) {
      for (int fd : fds_) sendAll(fd, "a");
      for (int waited = 0; waited < everyMs && !stop_; waited += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });
}

TricklingClients::~TricklingClients() {
  stop_ = true;
  thread_.join();
  for (int fd : fds_) ::close(fd);
}

}  // namespace engine
