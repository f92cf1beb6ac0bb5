#pragma once
// The app's network services over a headless runtime on the virtual clock,
// with the real media server and web service on loopback.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/data/json.hpp"
#include "engine/io/files.hpp"
#include "engine/io/log.hpp"
#include "engine/net/http_client.hpp"
#include "engine/runtime.hpp"
#include "engine/testing/loopback_server.hpp"
#include "services/network.hpp"
#include "services/saved_tables.hpp"
#include "services/servers/media_server.hpp"
#include "services/servers/web_service.hpp"
#include "services/texts.hpp"
#include "state/app_context.hpp"
#include "state/global_state.hpp"
#include "state/settings.hpp"
#include "tests/support/net_support.hpp"
#include "tests/support/runtime.hpp"

namespace nettest {

// Log lines of a server, kept for counting requests.
class ServerLog {
 public:
  zorpi::servers::LogSink sink() {
    return [this](std::string_view line) {
      std::lock_guard lock(mutex_);
      lines_.emplace_back(line);
    };
  }
  // The server logs a request once its answer is out, so a client may see
  // the answer first: give the line a moment.
  int settledCount(const std::string& part, int expected) const {
    for (int i = 0; i < 1000 && count(part) < expected; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // and a moment for any extra line
    return count(part);
  }
  int count(const std::string& part) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const auto& l : lines_) n += l.find(part) != std::string::npos;
    return n;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

// A story record of the form the catalogue delivers, for story 0015.
inline engine::Table storyRecord(const std::string& lang = "es-es") {
  return engine::Table{
      {"id", "0015"},
      {"zorpiLang", {{"es-es", "audio0015__es_cas_qx__la_estrella_dormilona.mp3"}}},
      {"zorpiImages", {"01.jpg", "03.jpg", "07.jpg", "09.jpg"}},
      {"lang", lang},
  };
}

inline const std::string kNarration = "audio0015__es_cas_qx__la_estrella_dormilona.mp3";
inline const std::string kNarrationRemote = "0015--es-cas-qx--la-estrella-dormilona.mp3";

class AppFixture : public ::testing::Test {
 protected:
  AppFixture()
      : files(dir / "docs", dir / "tmp", dir / "res"),
        ctx{rt, {}, (dir / "docs").string(), (dir / "tmp").string(), (dir / "res").string(), state, files},
        net(ctx, http) {}

  void SetUp() override {
    engine::setLogSilenced(true);
    files.createBaseDirectories();
    std::filesystem::create_directories(dir / "res");
    std::filesystem::create_directories(dir / "media");
    zorpi::fillAppSettings(rt.settings);
    rt.addPump([this](int wait) { return http.pump(wait); });
    ctx.http = &http;
    ctx.network = &net;
    std::string error;
    ASSERT_TRUE(zorpi::loadTextTables(ctx, ZC_SOURCE_DIR "/ui/data/zorpiStrings.json",
                                      ZC_SOURCE_DIR "/ui/data/zorpiTips.json", error))
        << error;
    state.interfaceLang = "es";
    state.zorpiLang = "es-es";
  }
  void TearDown() override { engine::setLogSilenced(false); }

  std::string signature() const { return rt.settings.get(zorpi::setting::kUrlSignature); }
  std::string salt() const { return rt.settings.get(zorpi::setting::kRequestSalt); }

  // Starts the media server over dir/media and points the app at it.
  void startMedia() {
    media = std::make_unique<zorpi::servers::MediaServer>(
        zorpi::servers::MediaServerConfig{dir / "media", signature(), 0, mediaLog.sink()});
    std::string error;
    ASSERT_TRUE(media->start(error)) << error;
    rt.settings.set(zorpi::setting::kMediaServerUrl, media->baseUrl());
  }
  void startWebService() {
    zorpi::servers::WebServiceConfig config;
    config.databasePath = (dir / "users.sqlite").string();
    config.requestSalt = salt();
    web = std::make_unique<zorpi::servers::WebService>(config);
    std::string error;
    ASSERT_TRUE(web->start(error)) << error;
    state.zorpiBaseUrl = web->baseUrl();
  }
  void publish(const std::string& remoteName, const std::string& data) { writeFile(dir / "media" / remoteName, data); }

  // Frames until `done` holds; false after `maxFrames`.
  bool runUntil(const std::function<bool()>& done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      rt.frame();
    }
    return done();
  }
  void runForMs(double ms) {
    double end = rt.clock.ms() + ms;
    while (rt.clock.ms() < end) rt.frame();
  }

  void saveProfile(const engine::Table& profile) { ASSERT_TRUE(zorpi::saveTable(ctx, profile, "profiles")); }
  engine::Table profile() { return zorpi::loadTable(ctx, "profiles").value_or(engine::Table()); }

  testsupport::TempDir dir;
  // The servers outlive the client, so that its idle connections close first.
  ServerLog mediaLog;
  std::unique_ptr<zorpi::servers::MediaServer> media;
  std::unique_ptr<zorpi::servers::WebService> web;
  engine::LoopbackServer loopback;  // for answers the real servers never give
  engine::Runtime rt{testsupport::headlessOptions()};
  zorpi::GlobalState state;
  engine::Files files;
  zorpi::AppContext ctx;
  engine::HttpClient http;
  zorpi::NetworkServices net;
};

}  // namespace nettest
