/*
 * Runs HTTP requests over one curl multi handle, on the thread that calls pump(). send() and
 * download() build a Transfer for start(), which gives it to curl or, if it cannot start, queues
 * it in failed_. While curl works, its callbacks just store headers, bytes and flags in the
 * Transfer; dispatch() reports them afterwards, so user code runs outside curl's callbacks and may
 * start further requests. finish() settles the result, commits or discards the file and makes the
 * last call.
 */
#include "engine/net/http_client.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "engine/io/file_ops.hpp"
#include "engine/io/log.hpp"
#include "engine/net/url_log.hpp"

namespace engine {
namespace {

constexpr std::size_t kSentKept = 500;

bool equalsNoCase(std::string_view a, std::string_view b) {
  // The sizes are compared first because std::equal reads as many characters from b as a has. The
  // casts are needed because tolower is undefined for negative char values.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  // Header lines arrive with their line ending, so it is trimmed here too; the line that closes a
  // header block then becomes empty, which onHeader relies on.
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

HttpErrorKind kindOf(CURLcode code) {
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT: return HttpErrorKind::Timeout;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return HttpErrorKind::Resolve;
    case CURLE_COULDNT_CONNECT: return HttpErrorKind::Connect;
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR: return HttpErrorKind::Dropped;
    // curl gives this code whenever onBody refuses data, so finish() changes the kind to TooLarge
    // when the size limit was the reason.
    case CURLE_WRITE_ERROR: return HttpErrorKind::File;
    case CURLE_FILESIZE_EXCEEDED: return HttpErrorKind::TooLarge;
    default: return HttpErrorKind::Other;
  }
}

long long msSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

std::optional<std::string> findHeader(const HttpHeaders& headers, std::string_view name) {
  for (const auto& [k, v] : headers)
    if (equalsNoCase(k, name)) return v;
  return std::nullopt;
}

const char* redirectSchemesFor(std::string_view url) {
  constexpr std::string_view kHttps = "https://";
  const bool https = url.size() >= kHttps.size() && equalsNoCase(url.substr(0, kHttps.size()), kHttps);
  return https ? "https" : "http,https";
}

const char* phaseName(DownloadPhase phase) {
  switch (phase) {
    case DownloadPhase::Began: return "began";
    case DownloadPhase::Progress: return "progress";
    case DownloadPhase::Ended: return "ended";
  }
  return "";
}

// One request from start() to its last callback, owned by transfers_ or failed_. curl keeps its
// raw address for the callbacks and for CURLINFO_PRIVATE, so the object must stay at one place in
// memory; moving the unique_ptr is fine.
struct HttpClient::Transfer {
  RequestId id = 0;
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  HttpRequest request;
  std::string logUrl;
  std::chrono::steady_clock::time_point startedAt = std::chrono::steady_clock::now();
  // curl writes its message here during the transfer, so the buffer has to live as long as the
  // easy handle.
  char errorText[CURL_ERROR_SIZE] = {};

  std::function<void(const HttpResponse&)> onDone;
  std::function<void(const DownloadEvent&)> onEvent;
  std::filesystem::path target;
  std::unique_ptr<AtomicFileWriter> file;

  // Filled by curl's callbacks during curl_multi_perform; read by dispatch.
  int status = 0;
  HttpHeaders headers;
  bool headersFinal = false;
  std::optional<std::uint64_t> expected;
  std::string body;
  std::uint64_t received = 0;
  bool writeFailed = false;
  bool tooLarge = false;

  // What has been reported to the caller.
  bool beganSent = false;
  // The value of `received` at the last "progress" event; a difference between the two means there
  // is news to report.
  std::uint64_t reported = 0;

  // download() sets onEvent even when the caller gives none, so this tells the two kinds of
  // request apart.
  bool isDownload() const { return static_cast<bool>(onEvent); }

  // An event carrying what is known of the answer so far.
  DownloadEvent event(DownloadPhase phase) const {
    DownloadEvent ev;
    ev.phase = phase;
    ev.bytesReceived = received;
    ev.expectedSize = expected;
    ev.status = status;
    ev.headers = headers;
    ev.file = target;
    return ev;
  }

  // The handle must already be detached from the multi handle. The header list goes after the
  // handle that refers to it.
  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    if (headerList) curl_slist_free_all(headerList);
  }

  // curl calls this once for each header line, including the status line and the blank line that
  // ends the block.
  static size_t onHeader(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    std::string_view line(data, size * count);
    if (line.rfind("HTTP/", 0) == 0) {
      // A new answer (after 100 Continue or a redirect) replaces the last.
      t->headers.clear();
      t->headersFinal = false;
      t->expected.reset();
      auto sp = line.find(' ');
      // Takes the three characters after the first space: "HTTP/1.1 200 OK" gives 200, and a line
      // without a space gives 0.
      t->status = sp == std::string_view::npos ? 0 : std::atoi(std::string(line.substr(sp + 1, 3)).c_str());
    } else if (trim(line).empty()) {
      // A block is final unless it is a 1xx answer or a redirect that will be followed. A 302 with
      // a Location is passed over, while a 304 without one is the answer itself.
      bool followed = t->request.followRedirects && t->status >= 300 && t->status < 400 &&
                      findHeader(t->headers, "Location").has_value();
      if (t->status >= 200 && !followed) {
        t->headersFinal = true;
        auto len = findHeader(t->headers, "Content-Length");
        auto te = findHeader(t->headers, "Transfer-Encoding");
        // With a Transfer-Encoding the length does not describe the body, so the size stays
        // unknown. The same goes for text that is not wholly a number, such as "12a".
        if (len && !te) {
          char* end = nullptr;
          unsigned long long n = std::strtoull(len->c_str(), &end, 10);
          if (end && end != len->c_str() && *end == '\0') t->expected = n;
        }
        // Grow an in-memory body once; the size is the server's word, so
        // only within reason.
        if (!t->file && t->expected && *t->expected <= std::min<std::uint64_t>(64u << 20, t->request.maxBodyBytes))
          t->body.reserve(static_cast<std::size_t>(*t->expected));
      }
    } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
      t->headers.emplace_back(std::string(trim(line.substr(0, colon))), std::string(trim(line.substr(colon + 1))));
    }
    return size * count;
  }

  // Returning less than n makes curl stop with CURLE_WRITE_ERROR; the flags tell finish() why. The
  // limit is checked before anything is stored: with a limit of 100 and 90 received, a chunk of 10
  // is taken and one of 11 is refused whole.
  static size_t onBody(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    size_t n = size * count;
    // Counted as the bytes arrive, so that an answer that names no size is
    // cut off too.
    if (t->request.maxBodyBytes > 0 && t->received + n > t->request.maxBodyBytes) {
      t->tooLarge = true;
      return 0;  // aborts the transfer
    }
    if (t->file) {
      if (!t->file->write(data, n)) {
        t->writeFailed = true;
        return 0;  // aborts the transfer
      }
    } else {
      t->body.append(data, n);
    }
    t->received += n;
    return n;
  }
};

HttpClient::HttpClient() {
  // curl's global setup belongs to the process, so it is done once however many clients are
  // created.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  multi_ = curl_multi_init();
}

HttpClient::~HttpClient() {
  // Handles are detached before the transfers clean them up, and the multi handle goes last.
  for (auto& [id, t] : transfers_) curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
  transfers_.clear();
  failed_.clear();
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

RequestId HttpClient::send(HttpRequest request, std::function<void(const HttpResponse&)> onDone) {
  auto t = std::make_unique<Transfer>();
  t->request = std::move(request);
  t->onDone = std::move(onDone);
  return start(std::move(t));
}

RequestId HttpClient::download(HttpRequest request, std::filesystem::path file,
                               std::function<void(const DownloadEvent&)> onEvent) {
  auto t = std::make_unique<Transfer>();
  t->request = std::move(request);
  // The empty function stands in for a missing callback, so isDownload() stays true and events can
  // be sent without a check.
  t->onEvent = onEvent ? std::move(onEvent) : [](const DownloadEvent&) {};
  t->target = std::move(file);
  return start(std::move(t));
}

// The request is numbered and logged before anything can fail, so failed starts show in sent()
// too. Failures are not reported from here but by a later pump(), which lets the caller have the
// id before any callback runs.
RequestId HttpClient::start(std::unique_ptr<Transfer> t) {
  t->id = nextId_++;
  t->logUrl = t->request.logUrl.empty() ? urlForLog(t->request.url) : t->request.logUrl;
  // Refers into the Transfer, not to the unique_ptr, so it stays valid when t is moved.
  const HttpRequest& r = t->request;
  sent_.push_back({r.method, t->logUrl});
  if (sent_.size() > kSentKept) sent_.pop_front();
  logDetail("http: " + r.method + " " + t->logUrl);

  RequestId id = t->id;
  auto fail = [&](HttpErrorKind kind, std::string why) {
    failed_.emplace_back(std::move(t), HttpError{kind, std::move(why)});
    return id;
  };
  if (t->isDownload()) {
    if (t->target.empty() || !t->target.has_filename()) return fail(HttpErrorKind::File, "no file to download into");
    t->file = std::make_unique<AtomicFileWriter>(t->target, /*durable=*/false);
    if (!t->file->isOpen()) return fail(HttpErrorKind::File, t->file->error());
  }
  for (const auto& [k, v] : r.headers) {
    // A line break would let a value start a header of its own.
    if (k.empty() || k.find_first_of(":\r\n") != std::string::npos || v.find_first_of("\r\n") != std::string::npos)
      return fail(HttpErrorKind::Other, "malformed header " + k);
  }
  t->easy = curl_easy_init();
  if (!t->easy) return fail(HttpErrorKind::Other, "cannot create a transfer");

  CURL* e = t->easy;
  curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
  curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
  // Keeps curl from using signals for timeouts, which would not suit a program with several
  // threads.
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  // Without this, curl would also accept the other schemes it was built with, such as file.
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, redirectSchemesFor(r.url));
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, r.followRedirects ? 1L : 0L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(e, CURLOPT_BUFFERSIZE, 1024L * 1024);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  if (r.timeoutMs > 0) curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(r.timeoutMs));
  if (r.connectTimeoutMs > 0) curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(r.connectTimeoutMs));
  // Ends the transfer early when the server announces too large a body; onBody counts the bytes
  // for answers that announce nothing.
  if (r.maxBodyBytes > 0) curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxBodyBytes));
  if (r.stallTimeoutMs > 0) {
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, std::max(1L, r.floorBytesPerSecond));
    // curl takes whole seconds here, so the time is rounded up: 1500 ms becomes 2. Rounding down
    // would turn 500 ms into 0, which switches the check off.
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, static_cast<long>((r.stallTimeoutMs + 999) / 1000));
  }
  if (r.method == "POST") {
    curl_easy_setopt(e, CURLOPT_POST, 1L);
  } else if (r.method != "GET") {
    curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.method.c_str());
  }
  if (r.method != "GET" || !r.body.empty()) {
    // curl keeps this pointer without copying the bytes, so request.body must stay unchanged until
    // the transfer ends. The size is given separately because a body may contain zero bytes.
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
  }
  // curl copies each string into the list, so the temporary may go, but the list itself must last
  // as long as the transfer.
  for (const auto& [k, v] : r.headers) t->headerList = curl_slist_append(t->headerList, (k + ": " + v).c_str());
  // No "Expect: 100-continue" round trip for bodies.
  t->headerList = curl_slist_append(t->headerList, "Expect:");
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headerList);

  if (curl_multi_add_handle(static_cast<CURLM*>(multi_), e) != CURLM_OK)
    return fail(HttpErrorKind::Other, "cannot start the transfer");
  transfers_.emplace(id, std::move(t));
  return id;
}

// A request that could not start can still be withdrawn before it is reported. A running one is
// detached from curl first, because erasing it destroys its handle.
bool HttpClient::cancel(RequestId id) {
  if (auto it = transfers_.find(id); it != transfers_.end()) {
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), it->second->easy);
    logDetail("http: cancelled " + it->second->logUrl);
    transfers_.erase(it);  // discards a partial download
    return true;
  }
  for (auto it = failed_.begin(); it != failed_.end(); ++it) {
    if (it->first->id == id) {
      failed_.erase(it);
      return true;
    }
  }
  return false;
}

int HttpClient::pump(int maxWaitMs) {
  if (pumping_) return active();  // a callback pumping again would re-enter curl
  pumping_ = true;
  // A wait of 0 or less still gives one round of transfer and dispatch, so pump(0) suits a call
  // from a frame loop.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, maxWaitMs));
  auto* multi = static_cast<CURLM*>(multi_);
  for (;;) {
    int running = 0;
    curl_multi_perform(multi, &running);
    dispatch();
    if (transfers_.empty() && failed_.empty()) break;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    if (!failed_.empty()) continue;  // started by a callback; report it at once
    curl_multi_poll(multi, nullptr, 0, static_cast<int>(left.count()), nullptr);
  }
  pumping_ = false;
  return active();
}

void HttpClient::dispatchProgress() {
  // The ids are copied first because a callback may add or remove transfers, which would upset a
  // loop over the map itself.
  std::vector<RequestId> ids;
  for (auto& [id, t] : transfers_)
    if (t->isDownload()) ids.push_back(id);
  for (RequestId id : ids) {
    for (DownloadPhase phase : {DownloadPhase::Began, DownloadPhase::Progress}) {
      auto it = transfers_.find(id);  // a callback may have cancelled it
      if (it == transfers_.end()) break;
      Transfer& t = *it->second;
      if (phase == DownloadPhase::Began && (t.beganSent || !t.headersFinal)) continue;
      // Needs "began" to have gone out and new bytes since the last report. If 4000 bytes came
      // with the headers, one round sends "began" with 0 and then "progress" with 4000.
      if (phase == DownloadPhase::Progress && (!t.beganSent || t.received == t.reported)) continue;
      DownloadEvent ev = t.event(phase);
      // "began" reports no bytes of its own, so the bytes that came with the
      // headers still get their "progress" event.
      if (phase == DownloadPhase::Began) {
        t.beganSent = true;
        ev.bytesReceived = 0;
      } else {
        t.reported = t.received;
      }
      auto cb = t.onEvent;  // the callback may destroy the transfer
      cb(ev);
    }
  }
}

void HttpClient::dispatch() {
  dispatchProgress();

  auto* multi = static_cast<CURLM*>(multi_);
  // Results are copied out before any is handled, because a message from curl does not survive the
  // removal of its handle.
  std::vector<std::pair<CURL*, CURLcode>> done;
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi, &left))
    if (msg->msg == CURLMSG_DONE) done.emplace_back(msg->easy_handle, msg->data.result);

  for (auto [easy, code] : done) {
    Transfer* raw = nullptr;
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, reinterpret_cast<char**>(&raw));
    if (!raw) continue;
    auto it = transfers_.find(raw->id);
    if (it == transfers_.end() || it->second.get() != raw) continue;  // cancelled meanwhile
    // Taken out of the map before its last callback, so active() no longer counts it and
    // cancelling it from there returns false.
    std::unique_ptr<Transfer> t = std::move(it->second);
    transfers_.erase(it);
    curl_multi_remove_handle(multi, easy);
    finish(std::move(t), static_cast<int>(code));
  }

  // Worked through from a local list, since a callback may start a request that fails at once and
  // adds to failed_. Such a newcomer waits for the next round.
  auto failed = std::move(failed_);
  failed_.clear();
  for (auto& [t, error] : failed) {
    logDetail("http: " + t->logUrl + " failed: " + error.message);
    if (t->isDownload()) {
      DownloadEvent ev = t->event(DownloadPhase::Ended);
      ev.error = error;
      t->onEvent(ev);
    } else {
      HttpResponse res;
      res.error = error;
      t->onDone(res);
    }
  }
}

// The file is settled before the caller hears of the end, so a successful "ended" event finds it
// under its final name. A failed commit turns a complete answer into a File error.
void HttpClient::finish(std::unique_ptr<Transfer> t, int curlCode) {
  auto code = static_cast<CURLcode>(curlCode);
  std::optional<HttpError> error;
  if (code != CURLE_OK) {
    HttpError e{kindOf(code), t->errorText[0] ? t->errorText : curl_easy_strerror(code)};
    if (code == CURLE_WRITE_ERROR && t->file && t->writeFailed) e.message = t->file->error();
    // The limit shows up in two ways: onBody stopped the transfer, or curl refused the size by its
    // own check. Both get the same kind and message.
    if ((code == CURLE_WRITE_ERROR && t->tooLarge) || code == CURLE_FILESIZE_EXCEEDED) {
      e.kind = HttpErrorKind::TooLarge;
      e.message = "answer larger than " + std::to_string(t->request.maxBodyBytes) + " bytes";
    }
    if (!e.message.empty() && e.message.back() == '\n') e.message.pop_back();
    error = std::move(e);
  }
  long status = 0;
  curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
  if (t->file) {
    if (error) {
      t->file->discard();
    } else if (IoResult r = t->file->commit(); !r) {
      error = HttpError{HttpErrorKind::File, r.error()};
    }
  }
  // The request log is detail: a caller reports the failures that matter.
  if (error)
    logDetail("http: " + t->logUrl + " failed: " + error->message);
  else
    logDetail("http: " + t->logUrl + " -> " + std::to_string(status) + " (" + std::to_string(t->received) + " bytes, " +
            std::to_string(msSince(t->startedAt)) + " ms)");

  if (!t->isDownload()) {
    HttpResponse res;
    res.error = error;
    // On failure the headers and body received so far are left out, and status keeps its default
    // of 0.
    if (!error) {
      res.status = static_cast<int>(status);
      res.headers = std::move(t->headers);
      res.body = std::move(t->body);
    }
    t->onDone(res);
    return;
  }
  DownloadEvent ev = t->event(DownloadPhase::Ended);
  ev.status = error ? 0 : static_cast<int>(status);
  if (!error) {
    // A short answer may end before a pump saw its headers or bytes.
    if (!t->beganSent) {
      DownloadEvent began = ev;
      began.phase = DownloadPhase::Began;
      began.bytesReceived = 0;
      t->onEvent(began);
    }
    if (t->received != t->reported) {
      ev.phase = DownloadPhase::Progress;
      t->onEvent(ev);
    }
  }
  // A failed download skips the two events above and comes straight here with its error set,
  // though earlier rounds may already have reported progress.
  ev.phase = DownloadPhase::Ended;
  ev.error = error;
  t->onEvent(ev);
}

}  // namespace engine
