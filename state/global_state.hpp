#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/timers.hpp"
#include "engine/core/tweens.hpp"
#include "engine/display/display_object.hpp"

namespace zorpi {

class ZorpiStrings;
class ZorpiTips;

// The pending server event: a referral approved, rewards from friends, or the
// main menu's own "sharingInvite". The empty event is pending "no", quantity
// "0" and every other field "".
struct ServerResponse {
  std::string pending = "no";
  std::string responseType;
  std::string message;
  std::string pointsType;
  nlohmann::ordered_json quantity = "0";  // a number or a numeral text, as received
  nlohmann::ordered_json data = "";       // the referrer id, or the number of new referrals

  nlohmann::ordered_json toJson() const;
};

// The app-wide values that scenes share. Every member holds its start value;
// texts that their writers set first start empty (meaning: not set yet).
// Owned by the app shell for the whole run and reached through AppContext.
struct GlobalState {
  // --- entry module ---
  std::string currentVersionId = "002";     // data version, compared with the updates-info record
  int64_t zorpiInitTime = 0;                // wall-clock second at launch
  std::optional<bool> networkConnected;     // unset until the first probe answers
  std::string zorpiLang = "unset";          // current language variant
  std::string interfaceLang;                // "es" or "en"
  int sceneId = 1;                          // page of the story being read, from 1
  std::string sceneManager = "zorpiScene";  // the page twin on screen
  std::string srtLoaded = "no";             // the current story's subtitles are parsed
  std::string zorpiMode = "storyOff";       // developer switch ("story" opens 0171 at once)
  int64_t lastNetworkCheckTime = 0;         // wall-clock second of the last probe
  bool isDownloading = false;               // a narration or catalogue download runs
  std::string messageStatus = "cancel";     // "cancel", "waiting" or "confirmed"
  bool rouletteFocus = false;               // the Spring is zoomed in
  bool bookFocus = false;                   // the Great Book is zoomed in
  double fontSizeScale = 1;                 // factor on message and page text sizes
  std::string zorpiBaseUrl;                 // web-service prefix, ends in "zorpicuentos/"
  bool createFiles = false;                 // authoring switch
  double w = 1170, h = 827;                 // the design frame
  // Start values that nothing reads, kept with the others.
  std::string textoActivo = "yes";
  std::string pausedAudio = "no";
  std::string showActionBar = "no";
  double globalVolume = 0.75;

  // --- start-up scenes ---
  bool delayStart = false;           // the updates check has not ended
  engine::ObjectPtr startingSplash;  // splash picture, outside every scene
  engine::ObjectPtr loadingIcon;     // spinning icon, outside every scene
  engine::TimerHandle loadingIconTimer;
  nlohmann::ordered_json zorpiLibrary;  // the catalogue in use (storiesList); null when none

  // --- probe and downloads ---
  std::optional<bool> zorpiNoNetworkMessageDisplayed;  // unset differs from false
  std::string downloadResult;                          // "success", "failure" or "none"
  double downloadStartTime = 0;                        // app ms when the last download started
  double progressBarPercent = 0;
  double estimatedDownloadSpeed = 0;  // percent per ms
  double estimatedProgressBarPercent = 0;
  bool isDownloadingBundle = false;  // a picture archive downloads
  bool bundleDownloadSuccessful = false;
  bool offlineModeEnabled = false;  // lookups go on without downloads ("low-" pictures)
  std::string textMode;             // "auto" narrated, "scroll" silent reading

  // --- web service ---
  ServerResponse serverResponse;

  // --- opening a story, prices, messages, confirmations ---
  std::string storyId;                   // four-digit id of the story being opened or read
  std::string confirmType;               // mode of the pending question
  int confirmControlFrameClosure = 0;    // frame-listener id of the confirm poller, 0 none
  engine::ObjectPtr zorpiMessageGroup;   // the last message shown
  std::function<void()> destroyMessage;  // closes the waiting message, set by its owner
  double lastFantasyPrice = 0, lastMagicInkPrice = 0;
  bool waitingForTransition = false;                          // a tutorial highlight runs: touches only press
  double loadingImageXposStart = 0, loadingImageXposEnd = 0;  // scrolling backdrop limits

  // --- reader ---
  double currentPageDuration = 0;  // ms of the page built last
  bool goNowToNextPage = false;
  bool textIsHidden = false;
  bool scrollDown = false;  // silent-reading text glides downwards
  bool pausedTimers = false;
  bool menuIsActive = false;  // the in-page menu is open
  bool helpTourIsActive = false;
  bool preventTouch = false;  // child lock
  bool unlockWindowActive = false;
  bool preventTouchDisabled = false;
  bool isWaiting = false;  // the loading scene waits for media
  std::vector<engine::TimerHandle> imageMovesTimers;
  std::vector<engine::TweenHandle> imageMovesTransitions;
  std::vector<engine::TimerHandle> timerStash;
  std::vector<engine::TweenHandle> transitionStash;

  // --- main menu ---
  bool showingCredits = false;
  std::string zorpiGoto;  // "greatBook" or "roulette", empty for none
  bool thisIsASettingsChange = false;
  bool updatedScore = false;
  double fantasyDelta = 0, magicInkDelta = 0;
  int dailyAward = 0;                                  // fantasy points of an award not yet announced
  std::string controlBackgroundMusicForScrollReading;  // "pause" or "resume"

  // --- tables loaded once at start (ui/zorpi_strings.hpp, ui/zorpi_tips.hpp) ---
  std::shared_ptr<const ZorpiStrings> zorpiStrings;
  std::shared_ptr<ZorpiTips> zorpiTips;

  // --- saved tables ---
  std::string heldLaunchUrl;              // a link given at launch, handed over once the start allows
  bool startupRegistrationEnded = false;  // the start-up's user registration (or its absence) is settled
  bool tamperDetected = false;            // a wrong stamp was met: no save until the app ends
  int tamperAlerts = 0;                   // tamper alerts shown this run

  // --- characters ---
  bool zorpiWelcomeTourProfile = false;  // the profile part of the welcome tour runs

  // Puts the empty event in serverResponse.
  void resetServerResponse() { serverResponse = ServerResponse{}; }
  // Snapshot for the state dump: values as JSON, handles and objects as counts
  // or presence.
  nlohmann::ordered_json toJson() const;
};

// The launch values that need the clock, the settings and the locale:
// zorpiInitTime, zorpiBaseUrl, zorpiLang and interfaceLang.
void setLaunchValues(GlobalState& s, int64_t wallSecond, const std::string& baseUrl, const std::string& zorpiLang,
                     const std::string& interfaceLang);

}  // namespace zorpi
