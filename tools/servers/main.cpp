// zorpi-servers: the media server and the web service of the app, on
// 127.0.0.1, until SIGINT or SIGTERM.
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/settings.hpp"
#include "engine/io/log.hpp"
#include "services/servers/media_server.hpp"
#include "services/servers/updates_publisher.hpp"
#include "services/servers/web_service.hpp"
#include "services/updates_info.hpp"
#include "state/settings.hpp"

namespace {

const char* kUsage = R"(usage: zorpi-servers --media-dir DIR [options]

  --media-dir DIR      folder of media files under their remote names
  --db FILE            SQLite file of the web service's users (default: DIR/../users.sqlite)
  --media-port N       port of the media server (default 8471; 0: a free one)
  --ws-port N          port of the web service (default 8472; 0: a free one)
  --referral-prize N   magic ink of an approved referral (default 200)
  --public-origin URL  the web service's address as the app signs it, scheme
                       and host ("https://zorpi.example"), when it sits behind
                       a TLS proxy (default: http:// and the request's Host)
  --ready-file FILE    write the two base addresses there once both listen
  --set NAME=VALUE     override an app setting (requestSalt, urlSignature)
  --republish          write the updates-info files afresh from the template
                       (by default only missing ones are written)
  --quiet              log nothing but errors
  --help               this text

Point the app at them with
  --set mediaServerUrl=http://127.0.0.1:8471/ --set zorpiBaseUrl=http://127.0.0.1:8472/zorpicuentos/
)";

// Takes 0 to 65535 and leaves `out` alone on failure. The end pointer rejects trailing characters
// such as "80x", and a number too big for long is clamped by strtol and so fails the upper limit.
// The referral prize goes through here too and has the same limit as a port.
bool intValue(const char* s, int& out) {
  char* end = nullptr;
  long v = std::strtol(s, &end, 10);
  if (!*s || *end || v < 0 || v > 65535) return false;
  out = static_cast<int>(v);
  return true;
}

// Returns the exit status 2 so that main can report and leave in one statement; a server that does
// not start gives 1 instead.
int fail(const std::string& message) {
  std::fprintf(stderr, "zorpi-servers: %s\n", message.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string mediaDir, dbPath, readyFile, publicOrigin;
  int mediaPort = 8471, wsPort = 8472, prize = 200;
  bool quiet = false, republish = false;
  engine::Settings settings;
  // The app's own values go in first, so that a later --set replaces them.
  zorpi::fillAppSettings(settings);
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Steps past the value it returns. When the option is the last argument it gives null, the
    // option's condition fails, and the chain falls through to the "bad option" branch.
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const char* v = nullptr;
    if (arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "--quiet") {
      quiet = true;
    } else if (arg == "--republish") {
      republish = true;
    } else if (arg == "--media-dir" && (v = next())) {
      mediaDir = v;
    } else if (arg == "--db" && (v = next())) {
      dbPath = v;
    } else if (arg == "--public-origin" && (v = next())) {
      if (!zorpi::servers::parsePublicOrigin(v, publicOrigin)) return fail("bad public origin " + std::string(v));
    } else if (arg == "--ready-file" && (v = next())) {
      readyFile = v;
    } else if (arg == "--media-port" && (v = next())) {
      if (!intValue(v, mediaPort)) return fail("bad port " + std::string(v));
    } else if (arg == "--ws-port" && (v = next())) {
      if (!intValue(v, wsPort)) return fail("bad port " + std::string(v));
    } else if (arg == "--referral-prize" && (v = next())) {
      if (!intValue(v, prize)) return fail("bad prize " + std::string(v));
    } else if (arg == "--set" && (v = next())) {
      std::string kv = v;
      auto eq = kv.find('=');
      // Splits at the first '=', so a value may itself contain one: "a=b=c" sets a to "b=c". An
      // empty value is accepted, an empty name is not.
      if (eq == std::string::npos || eq == 0) return fail("--set needs NAME=VALUE");
      settings.set(kv.substr(0, eq), kv.substr(eq + 1));
    } else {
      std::fputs(kUsage, stderr);
      return fail("bad option " + arg);
    }
  }
  if (mediaDir.empty()) {
    std::fputs(kUsage, stderr);
    return fail("--media-dir is required");
  }
  if (dbPath.empty()) dbPath = (std::filesystem::path(mediaDir).parent_path() / "users.sqlite").string();

  std::error_code ec;
  // With the error code passed in, a path that cannot be examined reads as not a folder instead of
  // throwing.
  if (!std::filesystem::is_directory(mediaDir, ec)) return fail("media folder not found: " + mediaDir);
  // One updates-info file per platform, stamped with the app's key.
  bool published = false;
  // Runs after the options are parsed, so the stamp uses a key given with --set, and before the
  // media server starts, so the files are in place for its first request.
  auto names = zorpi::servers::publishUpdatesInfo(mediaDir, zorpi::updatesInfoTemplate(),
                                                  settings.get(zorpi::setting::kStampKey), republish, published);
  if (!published) return fail("cannot write the updates-info files into " + mediaDir);
  if (!quiet)
    for (const auto& n : names) engine::logLine("published " + n);

  // The threads of both servers inherit this mask; only main takes the signals.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // Must come before either server starts: a thread created earlier would keep the signals
  // unblocked, and one delivered there would end the process by default instead of waking sigwait.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  zorpi::servers::LogSink log;
  // Under --quiet the sink stays empty, and both servers receive it that way.
  if (!quiet) log = [](std::string_view line) { engine::logLine(line); };

  zorpi::servers::MediaServer media({mediaDir, settings.get(zorpi::setting::kUrlSignature), mediaPort, log});
  zorpi::servers::WebServiceConfig wsConfig;
  wsConfig.databasePath = dbPath;
  wsConfig.requestSalt = settings.get(zorpi::setting::kRequestSalt);
  wsConfig.referralPrize = prize;
  wsConfig.publicOrigin = publicOrigin;
  wsConfig.port = wsPort;
  wsConfig.log = log;
  zorpi::servers::WebService web(wsConfig);

  std::string error;
  // The web service is not tried when the media server fails, so `error` holds the reason of the
  // one that did.
  if (!media.start(error) || !web.start(error)) {
    std::fprintf(stderr, "zorpi-servers: %s\n", error.c_str());
    return 1;
  }
  if (!quiet) {
    // The addresses are asked for only after both have started, since port 0 leaves the choice of
    // port until then.
    std::printf("mediaServerUrl=%s\nzorpiBaseUrl=%s\n", media.baseUrl().c_str(), web.baseUrl().c_str());
    // Output to a pipe is buffered, and main is about to block; without the flush a reader would
    // not see the addresses until exit.
    std::fflush(stdout);
  }
  if (!readyFile.empty()) {
    // Written beside and renamed, so a script waiting for it never reads half.
    std::string partial = readyFile + ".partial";
    {
      // The inner block closes the stream, which writes out its buffer, before the rename makes
      // the file visible under its final name.
      std::ofstream out(partial, std::ios::trunc);
      out << "mediaServerUrl=" << media.baseUrl() << "\nzorpiBaseUrl=" << web.baseUrl() << "\n";
    }
    std::filesystem::rename(partial, readyFile, ec);
    if (ec) return fail("cannot write " + readyFile);
  }

  int sig = 0;
  // Sleeps until one of the blocked signals is pending. It is taken here as a plain return, not in
  // a handler, so the stops below run as ordinary code on the main thread.
  sigwait(&stopSignals, &sig);
  web.stop();
  media.stop();
  return 0;
}
