/*
 * Answers requests for the files of one configured folder. The host is given a callback into
 * answer, which checks the query first, then the name, then where the file really lies, and
 * returns a path, size and content type instead of the bytes. start checks the folder and the
 * signature before it starts the host, and the destructor stops the host.
 */
#include "services/servers/media_server.hpp"

#include <system_error>

#include "engine/data/crypto.hpp"
#include "services/archive_rules.hpp"

namespace zorpi::servers {

namespace {

// The size test comes first because the unsigned subtraction would wrap for a name shorter than
// the tail.
bool endsWith(const std::string& s, std::string_view tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

std::string mediaContentType(const std::string& name) {
  if (endsWith(name, ".mp3")) return "audio/mpeg";
  if (endsWith(name, ".tar")) return "application/x-tar";
  if (endsWith(name, ".png")) return "image/png";
  if (endsWith(name, ".jpg")) return "image/jpeg";
  if (endsWith(name, ".srt")) return "text/plain";
  // rfind from position 0 can match only at the very start, so this is a prefix test. The
  // extensions above win over it.
  if (name.rfind("updatesInfo", 0) == 0) return "application/json";
  return "application/octet-stream";
}

MediaServer::MediaServer(MediaServerConfig config)
    : config_(std::move(config)),
      host_(
          "media", [this](const HttpExchange& ex) { return answer(ex); }, config_.log) {}

MediaServer::~MediaServer() { stop(); }

bool MediaServer::start(std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_directory(config_.folder, ec)) {
    error = "media folder not found: " + config_.folder.string();
    return false;
  }
  // At least one character must follow the '?', so a request with an empty query can never match.
  if (config_.urlSignature.size() < 2 || config_.urlSignature[0] != '?') {
    error = "the media server needs a signed access query that begins with '?'";
    return false;
  }
  return host_.start(config_.port, error);
}

void MediaServer::stop() { host_.stop(); }

HttpAnswer MediaServer::answer(const HttpExchange& request) const {
  if (!engine::constantTimeEquals("?" + request.query, config_.urlSignature)) return HttpAnswer::text(403, "forbidden");
  std::string name = request.path.size() > 1 && request.path[0] == '/' ? request.path.substr(1) : "";
  if (!isPlainMediaName(name)) return HttpAnswer::text(404, "not found");
  // A link in the folder is followed only as far as the folder goes: what it
  // leads to must be a file inside it.
  std::error_code ec;
  const auto folder = std::filesystem::canonical(config_.folder, ec);
  if (ec) return HttpAnswer::text(404, "not found");
  const auto path = std::filesystem::canonical(folder / name, ec);
  // The parent must be the folder itself, so a link into a subfolder is refused just like one that
  // leads outside.
  if (ec || path.parent_path() != folder || !std::filesystem::is_regular_file(path, ec))
    return HttpAnswer::text(404, "not found");
  auto size = std::filesystem::file_size(path, ec);
  if (ec) return HttpAnswer::text(404, "not found");
  HttpAnswer a;
  a.contentType = mediaContentType(name);
  a.file = path;
  a.fileSize = size;
  return a;
}

}  // namespace zorpi::servers
