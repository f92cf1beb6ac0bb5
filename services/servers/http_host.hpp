#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zorpi::servers {

// One request as a server's handler sees it. Paths and queries are raw, as
// they arrived on the wire.
struct HttpExchange {
  std::string method;
  std::string path;   // without the query
  std::string query;  // without the "?"; empty when none
  std::vector<std::pair<std::string, std::string>> headers;

  // First header of that name, compared without regard to case.
  std::optional<std::string> header(std::string_view name) const;
};

// A handler's answer: a body in memory, or a file streamed from disk (its
// size goes out as Content-Length). A file answers a single byte range
// inside it with 206; any other range gets 416.
struct HttpAnswer {
  int status = 200;
  std::string contentType = "text/plain";
  std::string body;
  std::filesystem::path file;  // when set, the body is this file
  std::uint64_t fileSize = 0;
  // Told, once the exchange is over, whether the whole body went out to the
  // client (for what may only count once it has).
  std::function<void(bool delivered)> onDelivered;

  static HttpAnswer text(int status, std::string body);
};

using LogSink = std::function<void(std::string_view line)>;

// An HTTP server on 127.0.0.1, running on its own threads until stopped.
// Every request is logged in one line with its query cut off, since queries
// may carry an access secret (and with `logPath` applied to its path).
//
// Slow clients: a connection that sends nothing for kReadTimeoutMs, or takes
// nothing for kWriteTimeoutMs, is dropped, and kWorkerThreads serve at once,
// so that clients trickling their requests cannot take every thread.
class HttpHost {
 public:
  using Handler = std::function<HttpAnswer(const HttpExchange&)>;
  using PathForLog = std::function<std::string(std::string_view path)>;

  static constexpr int kWorkerThreads = 128;
  static constexpr int kListenBacklog = 1024;
  static constexpr int kReadTimeoutMs = 1000;
  static constexpr int kWriteTimeoutMs = 5000;
  static constexpr std::size_t kMaxRequestBodyBytes = 64 * 1024;  // both servers only answer GETs

  // `name` prefixes the log lines; an empty sink logs nothing.
  HttpHost(std::string name, Handler handler, LogSink log, PathForLog logPath = {});
  ~HttpHost();  // stops
  HttpHost(const HttpHost&) = delete;
  HttpHost& operator=(const HttpHost&) = delete;

  // Binds 127.0.0.1:`port` (0: a free port) and starts serving. False with
  // a reason when the port cannot be bound.
  bool start(int port, std::string& error);
  // Stops accepting, lets running requests end, joins the threads. Safe to
  // call more than once.
  void stop();
  bool running() const;
  int port() const;
  // "http://127.0.0.1:PORT/"
  std::string baseUrl() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zorpi::servers
