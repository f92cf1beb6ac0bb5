#include "services/servers/http_host.hpp"

#include <signal.h>
#include <strings.h>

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

struct HttpHost::Impl {
  std::string name;
  Handler handler;
  LogSink log;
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
    res.status = answer.status;
    if (answer.file.empty() || answer.fileSize == 0) {
      res.set_content(answer.body, answer.contentType);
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

HttpHost::HttpHost(std::string name, Handler handler, LogSink log) : impl_(std::make_unique<Impl>()) {
  impl_->name = std::move(name);
  impl_->handler = std::move(handler);
  impl_->log = std::move(log);
}

HttpHost::~HttpHost() { stop(); }

bool HttpHost::start(int port, std::string& error) {
  if (impl_->thread.joinable()) return true;
  // A client that hangs up must not end the process on the server's write.
  ::signal(SIGPIPE, SIG_IGN);
  Impl* impl = impl_.get();
  // Idle connections are held briefly, so that stopping does not wait long.
  impl->server.set_keep_alive_timeout(1);
  impl->server.Get(".*", [impl](const httplib::Request& req, httplib::Response& res) { impl->serve(req, res); });
  if (impl->log) {
    impl->server.set_logger([impl](const httplib::Request& req, const httplib::Response& res) {
      impl->log(impl->name + ": " + req.method + " " + engine::urlForLog(req.target) + " " +
                std::to_string(res.status));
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
