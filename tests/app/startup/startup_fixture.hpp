#pragma once
// One in-process run of the whole app from launch, headless on the virtual
// clock, against the real media server and web service on loopback (or a
// scripted web service for answers the real one never gives).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app_shell.hpp"
#include "engine/core/settings.hpp"
#include "engine/display/display_object.hpp"
#include "engine/io/log.hpp"
#include "engine/testing/loopback_server.hpp"
#include "services/saved_tables.hpp"
#include "services/servers/media_server.hpp"
#include "services/servers/web_service.hpp"
#include "services/web_protocol.hpp"
#include "state/global_state.hpp"
#include "state/platform_services.hpp"
#include "state/settings.hpp"
#include "tests/support/run_binary.hpp"
#include "ui/ui_services.hpp"

namespace startuptest {

inline std::string readBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
inline void writeBytes(const std::filesystem::path& p, const std::string& data) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary | std::ios::trunc) << data;
}

// The app's own defaults of its secrets, shared with the servers.
inline std::string appSetting(const char* name) {
  engine::Settings s;
  zorpi::fillAppSettings(s);
  return s.get(name);
}

// The binary's arguments for an offline start in `dir`, with a state dump.
inline std::vector<std::string> offlineArgs(const testsupport::TempDir& dir) {
  return {"--headless",
          "--data-dir",
          dir.str("docs"),
          "--temp-dir",
          dir.str("tmp"),
          "--set",
          "probeUrl=http://127.0.0.1:1/probe",
          "--set",
          "platformName=Linux",
          "--set",
          "locale=es_ES",
          "--dump-state",
          dir.str("state.json")};
}

// An updates-info record with nothing to do for a profile on `libraryVersion`.
inline engine::Table quietUpdatesInfo(const std::string& libraryVersion = "v2010") {
  return engine::Table{{"versionId", "002"},
                       {"forceUpgrade", 0},
                       {"showPromo", 0},
                       {"promoUrl", {{"es", ""}, {"en", ""}}},
                       {"showMessage", 0},
                       {"messageText", {{"es", ""}, {"en", ""}}},
                       {"libraryVersion", libraryVersion},
                       {"referralMagicInkPrize", 200}};
}

// Every text shown under `o`, joined by blanks.
inline void collectTexts(const engine::DisplayObject& o, std::string& out) {
  if (o.kind() == engine::DisplayObject::Kind::Text) out += static_cast<const engine::TextObject&>(o).text + " ";
  if (o.isGroup())
    for (auto& c : static_cast<const engine::Group&>(o).children()) collectTexts(*c, out);
}
inline const engine::ImageObject* findImage(const engine::DisplayObject& o, const std::string& file) {
  if (o.kind() == engine::DisplayObject::Kind::Image && static_cast<const engine::ImageObject&>(o).file == file)
    return static_cast<const engine::ImageObject*>(&o);
  if (o.isGroup())
    for (auto& c : static_cast<const engine::Group&>(o).children())
      if (auto* found = findImage(*c, file)) return found;
  return nullptr;
}

class StartupTest : public ::testing::Test {
 public:  // the helpers serve table cases too
  void SetUp() override {
    engine::setLogSilenced(true);
    std::filesystem::create_directories(media());
  }
  void TearDown() override {
    shell.reset();  // the client goes before the servers
    engine::setLogSilenced(false);
  }

  std::filesystem::path docs() const { return dir.path() / "docs"; }
  std::filesystem::path media() const { return dir.path() / "media"; }

  // ---- servers ----
  void startMedia() {
    media_ = std::make_unique<zorpi::servers::MediaServer>(
        zorpi::servers::MediaServerConfig{media(), appSetting(zorpi::setting::kUrlSignature), 0, {}});
    std::string error;
    ASSERT_TRUE(media_->start(error)) << error;
  }
  void startWebService() {
    zorpi::servers::WebServiceConfig config;
    config.requestSalt = appSetting(zorpi::setting::kRequestSalt);
    web = std::make_unique<zorpi::servers::WebService>(config);
    std::string error;
    ASSERT_TRUE(web->start(error)) << error;
    webBase = web->baseUrl();
  }
  // A web service whose answers each test sets by request.
  void startScriptedWebService() {
    ASSERT_TRUE(scripted.start());
    webBase = scripted.url("/zorpicuentos/");
  }
  // The path the app requests for `call` ("newID", "checkID/ID"), signature included.
  std::string signedPath(const std::string& call) const {
    std::string full = zorpi::signAddress(appSetting(zorpi::setting::kRequestSalt), webBase + call);
    return full.substr(full.find("/zorpicuentos/"));
  }
  engine::LoopbackReply signedReply(const engine::Table& value, int delayMs = 0) const {
    engine::LoopbackReply r;
    r.body = zorpi::buildSignedReply(appSetting(zorpi::setting::kRequestSalt), value);
    r.contentType = "application/json";
    r.delayMs = delayMs;
    return r;
  }

  // Stamped files as the app writes them.
  std::string stamped(const engine::Table& t) const {
    return zorpi::encodeSavedTable(t, appSetting(zorpi::setting::kStampKey));
  }
  void publishUpdatesInfo(const engine::Table& record) { writeBytes(media() / "updatesInfoV2Linux", stamped(record)); }
  void saveProfileBeforeLaunch(const engine::Table& profile) { writeBytes(docs() / "profiles", stamped(profile)); }
  engine::Table profileOnDisk() const {
    auto opened = zorpi::decodeSavedTable(readBytes(docs() / "profiles"), appSetting(zorpi::setting::kStampKey));
    return opened.check == zorpi::StampCheck::Ok ? opened.table : engine::Table();
  }

  // ---- the app ----
  struct Launch {
    bool online = true;
    int64_t clockStart = 1767225600;
    double clockPhaseMs = 0;
    std::string url;
  };
  static Launch how(bool online, double clockPhaseMs = 0, std::string url = "") {
    Launch l;
    l.online = online;
    l.clockPhaseMs = clockPhaseMs;
    l.url = std::move(url);
    return l;
  }
  void launch(const Launch& how) { launch(how, {}); }
  void launch(const Launch& how, const std::vector<std::string>& scriptLines) {
    zorpi::LaunchOptions o;
    o.headless = true;
    o.dataDir = docs().string();
    o.tempDir = (dir.path() / "tmp").string();
    o.resourceDir = ZC_RESOURCE_DIR;
    o.clockStart = how.clockStart;
    o.clockPhaseMs = how.clockPhaseMs;
    o.launchUrl = how.url;
    o.settings.emplace_back(zorpi::setting::kPlatformName, "Linux");
    o.settings.emplace_back("locale", "es_ES");  // the texts below are the Spanish ones, whatever the host
    // A closed port answers at once with a transport error: offline.
    std::string probe = how.online && media_ ? media_->baseUrl() + "probe" : "http://127.0.0.1:1/probe";
    o.settings.emplace_back(zorpi::setting::kProbeUrl, probe);
    if (media_) o.settings.emplace_back(zorpi::setting::kMediaServerUrl, media_->baseUrl());
    o.settings.emplace_back(zorpi::setting::kZorpiBaseUrl,
                            webBase.empty() ? "http://127.0.0.1:1/zorpicuentos/" : webBase);
    if (!scriptLines.empty()) {
      std::string text;
      for (auto& l : scriptLines) text += l + "\n";
      o.scriptFile = dir.write("script.txt", text);
      o.seconds = 60;
    }
    createdSecond = gateSecond = -1;
    gateMs = -1;
    shell = std::make_unique<zorpi::AppShell>(o);
    std::string error;
    int status = 0;
    ASSERT_TRUE(shell->start(error, status)) << error;
  }

  engine::Runtime& rt() { return shell->runtime(); }
  zorpi::AppContext& ctx() { return shell->context(); }
  zorpi::GlobalState& state() { return ctx().state; }

  // One frame, noting when "starting" was created and when the gate asked for the menu.
  void frame() {
    rt().frame();
    if (createdSecond < 0 && rt().scenes.currentName() == "starting") {
      createdSecond = rt().clock.wallWhole();
    }
    if (gateMs < 0 && gateRequested()) {
      gateMs = rt().clock.ms();
      gateSecond = rt().clock.wallWhole();
    }
  }
  // Frames until `done` holds or `maxMs` of app time have passed.
  bool runUntil(const std::function<bool()>& done, double maxMs = 20000) {
    double end = rt().clock.ms() + maxMs;
    while (!done()) {
      if (rt().clock.ms() >= end || rt().exitRequested()) return done();
      frame();
    }
    return true;
  }
  void runForMs(double ms) {
    double end = rt().clock.ms() + ms;
    while (rt().clock.ms() < end && !rt().exitRequested()) frame();
  }
  bool runToGate(double maxMs = 20000) {
    return runUntil([this] { return gateRequested(); }, maxMs);
  }

  bool gateRequested() const {
    for (auto& r : shell->runtime().scenes.requests())
      if (r.name == "zorpiMainMenu") return true;
    return false;
  }
  int gateRequestCount() {
    int n = 0;
    for (auto& r : rt().scenes.requests()) n += r.name == "zorpiMainMenu";
    return n;
  }
  // Addresses the app requested (without queries) that contain `part`, in order.
  std::vector<std::string> sent(const std::string& part = "") {
    std::vector<std::string> out;
    for (auto& r : ctx().http->sent())
      if (r.url.find(part) != std::string::npos) out.push_back(r.url);
    return out;
  }
  std::vector<std::string> sentExceptProbe() {
    std::vector<std::string> out;
    for (auto& u : sent())
      if (u.find("/probe") == std::string::npos) out.push_back(u);
    return out;
  }
  std::string sceneTexts() {
    std::string out;
    if (auto* s = rt().scenes.current(); s && s->view) collectTexts(*s->view, out);
    return out;
  }
  bool messageOpen() { return state().messageStatus == "waiting"; }
  void closeMessage() { ctx().ui->messages.destroyMessage(); }

  testsupport::TempDir dir;
  std::unique_ptr<zorpi::servers::MediaServer> media_;
  std::unique_ptr<zorpi::servers::WebService> web;
  engine::LoopbackServer scripted;
  engine::LoopbackServer other;  // pictures and broken answers
  std::string webBase;
  std::unique_ptr<zorpi::AppShell> shell;
  int64_t createdSecond = -1, gateSecond = -1;
  double gateMs = -1;
};

}  // namespace startuptest
