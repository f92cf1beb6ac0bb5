#pragma once
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;
// First header of that name, compared without regard to case.
std::optional<std::string> findHeader(const HttpHeaders& headers, std::string_view name);

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  HttpHeaders headers;
  std::string body;
  int timeoutMs = 0;             // whole transfer; 0: no limit
  int connectTimeoutMs = 10000;  // until the connection stands; 0: curl's default
  // Gives up when less than `floorBytesPerSecond` arrives each second for
  // this long; 0: never.
  int stallTimeoutMs = 30000;
  long floorBytesPerSecond = 1;
  // The most body bytes accepted, announced or received: past it the
  // transfer ends as a TooLarge error and nothing is kept. Every kind of
  // request states its own; this one suits small answers.
  std::uint64_t maxBodyBytes = 8u << 20;
  // Redirects are followed, but never from https to plain http.
  bool followRedirects = true;
  // How the address shows in logs and in sent(); empty: the address without
  // its query. For addresses that carry a secret in their path.
  std::string logUrl;
};

enum class HttpErrorKind { Timeout, Resolve, Connect, Dropped, File, TooLarge, Other };

// The schemes a redirect of a request for `url` may lead to: "https" alone
// once the request is over https, else "http,https".
const char* redirectSchemesFor(std::string_view url);

// A transfer that ended without a complete HTTP answer.
struct HttpError {
  HttpErrorKind kind = HttpErrorKind::Other;
  std::string message;
};

struct HttpResponse {
  std::optional<HttpError> error;  // set: no answer, status is 0
  int status = 0;
  HttpHeaders headers;
  std::string body;
  bool isError() const { return error.has_value(); }
};

enum class DownloadPhase { Began, Progress, Ended };
// "began", "progress", "ended"
const char* phaseName(DownloadPhase phase);

struct DownloadEvent {
  DownloadPhase phase = DownloadPhase::Began;
  std::uint64_t bytesReceived = 0;
  std::optional<std::uint64_t> expectedSize;  // nothing when the server names no size
  int status = 0;
  HttpHeaders headers;             // from "began" on
  std::optional<HttpError> error;  // only on "ended"; the file is then not written
  std::filesystem::path file;
};

using RequestId = std::uint64_t;

// HTTP over libcurl's multi interface, driven by pump() on the caller's
// thread; every callback runs inside pump(). Downloads are written to a
// temporary file beside the target and renamed into place when the answer is
// complete, so a failed transfer never leaves a partial file under the name.
class HttpClient {
 public:
  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  RequestId send(HttpRequest request, std::function<void(const HttpResponse&)> onDone);
  // The body goes to `file` whatever the status; events "began" (status and
  // size known), "progress" (more bytes arrived) and "ended".
  RequestId download(HttpRequest request, std::filesystem::path file,
                     std::function<void(const DownloadEvent&)> onEvent);
  // Stops a transfer; its callback is not called again. False if it has
  // already ended.
  bool cancel(RequestId id);

  // Moves the transfers on and dispatches their events; while some are still
  // running, waits on their sockets and goes on until `maxWaitMs` have
  // passed. Returns how many are still running.
  int pump(int maxWaitMs);
  int active() const { return static_cast<int>(transfers_.size() + failed_.size()); }

  struct SentRequest {
    std::string method;
    std::string url;  // as logged: without its query
  };
  // The latest requests, oldest first (for state dumps).
  const std::deque<SentRequest>& sent() const { return sent_; }

 private:
  struct Transfer;

  RequestId start(std::unique_ptr<Transfer> t);
  void dispatch();
  void dispatchProgress();
  void finish(std::unique_ptr<Transfer> t, int curlCode);

  void* multi_ = nullptr;
  RequestId nextId_ = 1;
  bool pumping_ = false;
  std::map<RequestId, std::unique_ptr<Transfer>> transfers_;
  std::vector<std::pair<std::unique_ptr<Transfer>, HttpError>> failed_;  // could not start
  std::deque<SentRequest> sent_;
};

}  // namespace engine
