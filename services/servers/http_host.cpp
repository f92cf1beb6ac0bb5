#include "services/servers/http_host.hpp"

#include <signal.h>
#include <strings.h>
#include <sys/socket.h>

#include <chrono>
#include <fstream>
#include <mutex>
#include <thread>

#include "engine/net/cpp_httplib.hpp"
#include "engine/net/url_log.hpp"

namespace zorpi::servers {

std::optional<std::string> HttpExchange::header(std::string_view name) const {
  for (const auto& [k, v] : headers)
    if (k.size() == name.size() && ::strncasecmp(k.data(), name.data(), k.size()) == 0) return v;
  return std::nullopt;
}

HttpAnswer HttpAnswer::text(int status, std::string body) {
  HttpAnswer a;
  a.status = status;
  a.body = std::move(body);
  return a;
}

namespace {

// The one range of a file that can be sent as asked: [first, last] inside the
// file. Suffix ranges ("-N") count from the end. Nothing for a range that
// starts or ends past the end, an empty suffix, or several ranges.
std::optional<std::pair<std::uint64_t, std::uint64_t>> servableRange(const httplib::Ranges& ranges,
                                                                     std::uint64_t size) {
  if (ranges.size() != 1 || size == 0) return std::nullopt;
  auto [first, last] = ranges.front();
  if (first < 0) {  // the last `last` bytes
    if (last <= 0) return std::nullopt;
    std::uint64_t n = std::min<std::uint64_t>(static_cast<std::uint64_t>(last), size);
    return std::pair{size - n, size - 1};
  }
  if (static_cast<std::uint64_t>(first) >= size) return std::nullopt;
  if (last < 0) return std::pair{static_cast<std::uint64_t>(first), size - 1};
  if (last < first || static_cast<std::uint64_t>(last) >= size) return std::nullopt;
  return std::pair{static_cast<std::uint64_t>(first), static_cast<std::uint64_t>(last)};
}

void refuseRange(httplib::Response& res, std::uint64_t size) {
  res.status = 416;
  res.set_header("Content-Range", "bytes */" + std::to_string(size));
  res.set_content("", "text/plain");
}

}  // namespace

struct HttpHost::Impl {
  std::string name;
  Handler handler;
  LogSink log;
  PathForLog logPath;
  httplib::Server server;
  std::thread thread;
  int port = -1;
  std::mutex stopMutex;

  void serve(const httplib::Request& req, httplib::Response& res) {
    HttpExchange ex;
    ex.method = req.method;
    std::string_view target = req.target;
    auto q = target.find('?');
    ex.path = std::string(target.substr(0, q));
    if (q != std::string_view::npos) ex.query = std::string(target.substr(q + 1));
    for (const auto& [k, v] : req.headers) ex.headers.emplace_back(k, v);

    HttpAnswer answer = handler(ex);
    // A plain success is left to the library, which answers a range with 206.
    if (answer.status != 200) res.status = answer.status;
    if (answer.file.empty() || answer.fileSize == 0) {
      if (!answer.onDelivered) {
        res.set_content(answer.body, answer.contentType);
        return;
      }
      // Streamed from memory, so that the library tells when all of it went
      // out; a part asked for by range is never all of it.
      auto body = std::make_shared<std::string>(std::move(answer.body));
      const bool whole = req.ranges.empty();
      res.set_content_provider(
          body->size(), answer.contentType,
          [body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            return sink.write(body->data() + offset, length);
          },
          [done = std::move(answer.onDelivered), whole](bool success) { done(success && whole); });
      return;
    }
    if (!req.ranges.empty() && !servableRange(req.ranges, answer.fileSize)) {
      refuseRange(res, answer.fileSize);
      return;
    }
    auto in = std::make_shared<std::ifstream>(answer.file, std::ios::binary);
    if (!*in) {
      res.status = 500;
      res.set_content("cannot read the file", "text/plain");
      return;
    }
    res.set_content_provider(answer.fileSize, answer.contentType,
                             [in](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                               static constexpr std::size_t kPiece = 256 * 1024;
                               std::vector<char> buffer(std::min(length, kPiece));
                               in->clear();
                               in->seekg(static_cast<std::streamoff>(offset));
                               in->read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
                               auto got = in->gcount();
                               if (got <= 0) return false;  // the file shrank under us: drop the connection
                               return sink.write(buffer.data(), static_cast<std::size_t>(got));
                             });
  }
};

HttpHost::HttpHost(std::string name, Handler handler, LogSink log, PathForLog logPath)
    : impl_(std::make_unique<Impl>()) {
  impl_->name = std::move(name);
  impl_->handler = std::move(handler);
  impl_->log = std::move(log);
  impl_->logPath = std::move(logPath);
}

HttpHost::~HttpHost() { stop(); }

bool HttpHost::start(int port, std::string& error) {
  if (impl_->thread.joinable()) return true;
  // A client that hangs up must not end the process on the server's write.
  ::signal(SIGPIPE, SIG_IGN);
  Impl* impl = impl_.get();
  // Idle connections are held briefly, so that stopping does not wait long.
  impl->server.set_keep_alive_timeout(1);
  impl->server.set_read_timeout(std::chrono::milliseconds(kReadTimeoutMs));
  impl->server.set_write_timeout(std::chrono::milliseconds(kWriteTimeoutMs));
  impl->server.set_payload_max_length(kMaxRequestBodyBytes);
  impl->server.new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
  // The library listens with a queue of 5 connections: a burst of clients
  // would wait out SYN retries of a second each. The socket is noted here
  // and given a longer queue once bound.
  int listening = -1;
  impl->server.set_socket_options([&listening](socket_t sock) {
    httplib::default_socket_options(sock);
    listening = sock;
  });
  impl->server.Get(".*", [impl](const httplib::Request& req, httplib::Response& res) { impl->serve(req, res); });
  if (impl->log) {
    impl->server.set_logger([impl](const httplib::Request& req, const httplib::Response& res) {
      std::string shown = engine::urlForLog(req.target);
      if (impl->logPath) {
        auto q = shown.find('?');
        shown = impl->logPath(std::string_view(shown).substr(0, q)) + (q == std::string::npos ? "" : shown.substr(q));
      }
      impl->log(impl->name + ": " + req.method + " " + shown + " " + std::to_string(res.status));
    });
  }
  if (port == 0) {
    impl->port = impl->server.bind_to_any_port("127.0.0.1");
  } else {
    impl->port = impl->server.bind_to_port("127.0.0.1", port) ? port : -1;
  }
  if (impl->port <= 0) {
    error = impl->name + ": cannot bind 127.0.0.1:" + std::to_string(port);
    impl->port = -1;
    return false;
  }
  if (listening >= 0) ::listen(listening, kListenBacklog);
  impl->thread = std::thread([impl] { impl->server.listen_after_bind(); });
  for (int i = 0; i < 400 && !impl->server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  if (!impl->server.is_running()) {
    error = impl->name + ": the server did not start";
    stop();
    return false;
  }
  if (impl->log) impl->log(impl->name + ": listening on " + baseUrl());
  return true;
}

void HttpHost::stop() {
  if (!impl_) return;
  std::lock_guard lock(impl_->stopMutex);
  if (!impl_->thread.joinable()) return;
  impl_->server.stop();
  impl_->thread.join();
  if (impl_->log) impl_->log(impl_->name + ": stopped");
}

bool HttpHost::running() const { return impl_->thread.joinable() && impl_->server.is_running(); }

int HttpHost::port() const { return impl_->port; }

std::string HttpHost::baseUrl() const { return "http://127.0.0.1:" + std::to_string(impl_->port) + "/"; }

}  // namespace zorpi::servers
