#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/http_client.hpp"

// The server runs on the packaged cpp-httplib, a compiled library. Its
// pkg-config flags define CPPHTTPLIB_OPENSSL_SUPPORT, which is how code that
// uses the server knows the build links the library.
#if defined(CPPHTTPLIB_OPENSSL_SUPPORT)
#define ENGINE_HAS_LOOPBACK_SERVER 1
#else
#define ENGINE_HAS_LOOPBACK_SERVER 0
#endif

namespace engine {

// What a loopback server received.
struct RecordedRequest {
  std::string method;
  std::string path;
  std::string query;  // raw, without the "?"
  HttpHeaders headers;
  std::string body;
};

// How a loopback server answers one request.
struct LoopbackReply {
  enum class Drop {
    None,
    BeforeReply,   // the connection closes without a byte of answer
    AfterHeaders,  // headers (with the full Content-Length) go out, then
                   // `dropAfterBytes` of the body, then the connection closes
  };

  int status = 200;
  std::string body;
  std::string contentType = "application/octet-stream";
  HttpHeaders headers;
  int delayMs = 0;       // before anything is sent
  bool chunked = false;  // no Content-Length: the client cannot know the size
  std::size_t chunkSize = 64 * 1024;
  int chunkDelayMs = 0;  // between pieces of the body
  Drop drop = Drop::None;
  std::size_t dropAfterBytes = 0;
};

// An HTTP server on 127.0.0.1 and a free port for tests and benchmarks,
// running on its own threads. Replies are set by exact path; other paths get
// 404. Every request is recorded.
class LoopbackServer {
 public:
  using Handler = std::function<LoopbackReply(const RecordedRequest&)>;

  LoopbackServer();
  ~LoopbackServer();  // stops
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  bool start();
  void stop();
  int port() const;
  // "http://127.0.0.1:PORT" followed by `pathAndQuery`.
  std::string url(std::string_view pathAndQuery) const;

  void on(const std::string& path, LoopbackReply reply);
  void on(const std::string& path, Handler handler);

  std::vector<RecordedRequest> requests() const;
  std::size_t requestCount() const;
  void clearRequests();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
