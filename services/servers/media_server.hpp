#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "services/servers/http_host.hpp"

namespace zorpi::servers {

struct MediaServerConfig {
  std::filesystem::path folder;  // files under their remote names, flat
  std::string urlSignature;      // the signed access query, "?" included
  int port = 0;                  // 0: a free port
  LogSink log;                   // empty: no log
};

// Serves the files of one folder over plain HTTP on loopback, by name, to
// requests whose query is exactly the signed access query; other requests
// get 403, unknown names 404. Names are flat (isPlainMediaName); a link in
// the folder is served only when it leads to a file of the folder itself.
class MediaServer {
 public:
  explicit MediaServer(MediaServerConfig config);
  ~MediaServer();

  bool start(std::string& error);
  void stop();
  int port() const { return host_.port(); }
  // The base address the app is given as its media server: ends with "/".
  std::string baseUrl() const { return host_.baseUrl(); }

  // The answer to one request; the transport-free core of the server.
  HttpAnswer answer(const HttpExchange& request) const;

 private:
  MediaServerConfig config_;
  HttpHost host_;
};

// Content type by the name's extension.
std::string mediaContentType(const std::string& name);

}  // namespace zorpi::servers
