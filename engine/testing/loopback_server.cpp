/*
 * Runs a small HTTP server on the local machine that records requests and answers them with
 * prepared replies, including slow, chunked and cut-off ones. start binds a port and runs httplib
 * on a thread of its own; its handlers pass requests to Impl::serve, which records them, picks the
 * reply by path and sends it. The routes and the record are shared with the calling threads under
 * one mutex, the stop flag under another. stop raises that flag first, so that replies waiting in
 * a delay give up and the thread can be joined.
 */
#include "engine/testing/loopback_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "engine/net/cpp_httplib.hpp"

namespace engine {
namespace {

int portOf(const sockaddr_storage& ss) {
  // Ports are stored in network byte order: without ntohs, 8080 (0x1F90) would read as 36895
  // (0x901F) on a little-endian machine. Other socket families give -1, which matches no real
  // port.
  if (ss.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(ss).sin_port);
  if (ss.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(ss).sin6_port);
  return -1;
}

// httplib hands a handler no socket; find the connection by its two ports
// and shut it so that the client gets no answer at all.
void shutConnection(int localPort, int remotePort) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
    int fd = std::atoi(entry.path().filename().c_str());
    sockaddr_storage local{}, peer{};
    socklen_t ll = sizeof local, pl = sizeof peer;
    // Descriptors that are not sockets fail here, and listening sockets, having no peer, fail on
    // the next line.
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &ll) != 0) continue;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &pl) != 0) continue;
    // Both ports must match in this direction. With the server on 5000 and a client on 40000 in
    // the same process, the server's end is 5000/40000 and is shut, while the client's end is
    // 40000/5000 and is left alone. shutdown keeps the descriptor open, as httplib still owns it
    // and closes it.
    if (portOf(local) == localPort && portOf(peer) == remotePort) ::shutdown(fd, SHUT_RDWR);
  }
}

}  // namespace

struct LoopbackServer::Impl {
  httplib::Server server;
  std::thread thread;
  int port = -1;

  mutable std::mutex mutex;
  // `on` sets one of the two and clears the other; with neither, serve answers 404.
  struct Route {
    std::shared_ptr<const LoopbackReply> fixed;
    Handler handler;
  };
  std::map<std::string, Route> routes;
  std::vector<RecordedRequest> requests;

  std::mutex stopMutex;
  std::condition_variable stopCv;
  bool stopping = false;

  // Waits, unless the server is being stopped. False when it is.
  bool pause(int ms) {
    if (ms <= 0) return true;
    std::unique_lock lock(stopMutex);
    // wait_for returns the value of `stopping` at the end: false after a full wait, true when stop
    // cut it short, hence the negation.
    return !stopCv.wait_for(lock, std::chrono::milliseconds(ms), [&] { return stopping; });
  }

  void serve(const httplib::Request& req, httplib::Response& res) {
    RecordedRequest rec;
    rec.method = req.method;
    rec.path = req.path;
    if (auto q = req.target.find('?'); q != std::string::npos) rec.query = req.target.substr(q + 1);
    for (const auto& [k, v] : req.headers) rec.headers.emplace_back(k, v);
    rec.body = req.body;

    Route route;
    {
      // The lock covers just the recording and the copy of the route. The handler runs after it is
      // released, so it may call `on` or `requests` without deadlock.
      std::lock_guard lock(mutex);
      requests.push_back(rec);
      if (auto it = routes.find(req.path); it != routes.end()) route = it->second;
    }
    std::shared_ptr<const LoopbackReply> reply = route.fixed;
    if (route.handler) {
      reply = std::make_shared<const LoopbackReply>(route.handler(rec));
    } else if (!reply) {
      static const auto notFound = [] {
        auto r = std::make_shared<LoopbackReply>();
        r->status = 404;
        r->body = "not found";
        r->contentType = "text/plain";
        return r;
      }();
      reply = notFound;
    }
    if (!pause(reply->delayMs)) return;
    if (reply->drop == LoopbackReply::Drop::BeforeReply) {
      shutConnection(req.local_port, req.remote_port);
      return;
    }

    res.status = reply->status;
    for (const auto& [k, v] : reply->headers) res.set_header(k, v);
    // The body is written straight from the reply, which the provider keeps
    // alive, in pieces of `chunkSize` when they are to be paced.
    const bool paced = reply->chunked || reply->chunkDelayMs > 0;
    const std::size_t size = reply->body.size();
    // A piece is at least one byte, so a chunkSize of 0 still moves forward.
    const std::size_t piece = paced ? std::max<std::size_t>(1, reply->chunkSize) : std::max<std::size_t>(1, size);
    const bool drop = reply->drop == LoopbackReply::Drop::AfterHeaders;
    // With a body of 1000 bytes and dropAfterBytes 300, limit is 300; a value above 1000 is cut to
    // the body's size.
    const std::size_t limit = drop ? std::min(reply->dropAfterBytes, size) : size;
    // Sends body[offset, limit) piece by piece; false drops the connection.
    auto provide = [this, reply, piece, limit, drop](std::size_t offset, httplib::DataSink& sink) {
      // httplib calls again with the offset reached so far. A chunked body of 1000 bytes in pieces
      // of 400 goes out as 400, 400 and 200, and the call at offset 1000 ends it.
      if (offset >= limit) {
        if (drop) return false;
        if (sink.done) sink.done();
        return true;
      }
      // The first piece goes out without a pause, so three pieces have two pauses between them.
      if (offset > 0 && !pause(reply->chunkDelayMs)) return false;
      std::size_t n = std::min(piece, limit - offset);
      return sink.write(reply->body.data() + offset, n);
    };
    if (reply->chunked) {
      res.set_chunked_content_provider(reply->contentType, provide);
    } else if (size == 0 && !drop) {
      res.set_content("", reply->contentType);
    } else {
      // The length announced is the full size, not limit, so a client can tell that a dropped body
      // is short.
      res.set_content_provider(
          size, reply->contentType,
          [provide](std::size_t offset, std::size_t, httplib::DataSink& sink) { return provide(offset, sink); });
    }
  }
};

LoopbackServer::LoopbackServer() : impl_(std::make_unique<Impl>()) {}

LoopbackServer::~LoopbackServer() { stop(); }

bool LoopbackServer::start() {
  if (impl_->thread.joinable()) return true;
  // A client that hangs up must not kill the process on the server's write.
  ::signal(SIGPIPE, SIG_IGN);
  Impl* impl = impl_.get();
  auto route = [impl](const httplib::Request& req, httplib::Response& res) { impl->serve(req, res); };
  // The pattern takes any path and serve does the lookup, so routes can change while the server
  // runs.
  impl->server.Get(".*", route);
  impl->server.Post(".*", route);
  impl->server.Put(".*", route);
  impl->server.Delete(".*", route);
  impl->server.Patch(".*", route);
  // Headers and body go out in separate writes; without this the body can
  // wait for the client's delayed acknowledgement.
  impl->server.set_tcp_nodelay(true);
  // Binding before the thread starts makes the port known, and url usable, once start returns.
  impl->port = impl->server.bind_to_any_port("127.0.0.1");
  if (impl->port <= 0) return false;
  impl->thread = std::thread([impl] { impl->server.listen_after_bind(); });
  // Waits up to about one second (200 times 5 ms) for the thread to begin listening.
  for (int i = 0; i < 200 && !impl->server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return impl->server.is_running();
}

void LoopbackServer::stop() {
  if (!impl_ || !impl_->thread.joinable()) return;
  {
    // Setting the flag under the mutex keeps pause from missing the wake-up between its check and
    // its wait.
    std::lock_guard lock(impl_->stopMutex);
    impl_->stopping = true;
  }
  impl_->stopCv.notify_all();
  impl_->server.stop();
  impl_->thread.join();
}

int LoopbackServer::port() const { return impl_->port; }

std::string LoopbackServer::url(std::string_view pathAndQuery) const {
  return "http://127.0.0.1:" + std::to_string(impl_->port) + std::string(pathAndQuery);
}

void LoopbackServer::on(const std::string& path, LoopbackReply reply) {
  std::lock_guard lock(impl_->mutex);
  // A reply being sent holds its own pointer, so replacing the route does not disturb it.
  impl_->routes[path] = {std::make_shared<const LoopbackReply>(std::move(reply)), nullptr};
}

void LoopbackServer::on(const std::string& path, Handler handler) {
  std::lock_guard lock(impl_->mutex);
  impl_->routes[path] = {nullptr, std::move(handler)};
}

std::vector<RecordedRequest> LoopbackServer::requests() const {
  std::lock_guard lock(impl_->mutex);
  // Returns a copy, which stays valid while further requests are recorded.
  return impl_->requests;
}

std::size_t LoopbackServer::requestCount() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->requests.size();
}

void LoopbackServer::clearRequests() {
  std::lock_guard lock(impl_->mutex);
  impl_->requests.clear();
}

}  // namespace engine
