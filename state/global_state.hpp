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

// The app-wide values that scenes share, in one list: each entry gives a
// member's type, name and start value (a comment beside it says what it
// holds). The list declares the members of GlobalState and builds its state
// dump, so no member can be missing from the dump. Texts that their writers
// set first start empty (meaning: not set yet).
#define ZC_GLOBAL_STATE_FIELDS(FIELD)                                                                               \
  /* --- entry module --- */                                                                                        \
  FIELD(std::string, currentVersionId, "002")      /* data version, compared with the updates-info record */        \
  FIELD(int64_t, zorpiInitTime, 0)                 /* wall-clock second at launch */                                \
  FIELD(std::optional<bool>, networkConnected, {}) /* unset until the first probe answers */                        \
  FIELD(std::string, zorpiLang, "unset")           /* current language variant */                                   \
  FIELD(std::string, interfaceLang, {})            /* "es" or "en" */                                               \
  FIELD(int, sceneId, 1)                           /* page of the story being read, from 1 */                       \
  FIELD(std::string, sceneManager, "zorpiScene")   /* the page twin on screen */                                    \
  FIELD(std::string, srtLoaded, "no")              /* the current story's subtitles are parsed */                   \
  FIELD(std::string, zorpiMode, "storyOff")        /* developer switch ("story" opens 0171 at once) */              \
  FIELD(int64_t, lastNetworkCheckTime, 0)          /* wall-clock second of the last probe */                        \
  FIELD(bool, isDownloading, false)                /* a narration or catalogue download runs */                     \
  FIELD(std::string, messageStatus, "cancel")      /* "cancel", "waiting" or "confirmed" */                         \
  FIELD(bool, rouletteFocus, false)                /* the Spring is zoomed in */                                    \
  FIELD(bool, bookFocus, false)                    /* the Great Book is zoomed in */                                \
  FIELD(double, fontSizeScale, 1)                  /* factor on message and page text sizes */                      \
  FIELD(std::string, zorpiBaseUrl, {})             /* web-service prefix, ends in "zorpicuentos/" */                \
  FIELD(bool, createFiles, false)                  /* authoring switch */                                           \
  FIELD(double, w, 1170)                           /* the design frame */                                           \
  FIELD(double, h, 827)                            /* the design frame */                                           \
  /* Start values that nothing reads, kept with the others. */                                                      \
  FIELD(std::string, textoActivo, "yes")                                                                            \
  FIELD(std::string, pausedAudio, "no")                                                                             \
  FIELD(std::string, showActionBar, "no")                                                                           \
  FIELD(double, globalVolume, 0.75)                                                                                 \
                                                                                                                    \
  /* --- start-up scenes --- */                                                                                     \
  FIELD(bool, delayStart, false)               /* the updates check has not ended */                                \
  FIELD(engine::ObjectPtr, startingSplash, {}) /* splash picture, outside every scene */                            \
  FIELD(engine::ObjectPtr, loadingIcon, {})    /* spinning icon, outside every scene */                             \
  FIELD(engine::TimerHandle, loadingIconTimer, {})                                                                  \
  FIELD(nlohmann::ordered_json, zorpiLibrary, {}) /* the catalogue in use (storiesList); null when none */          \
                                                                                                                    \
  /* --- probe and downloads --- */                                                                                 \
  FIELD(std::optional<bool>, zorpiNoNetworkMessageDisplayed, {}) /* unset differs from false */                     \
  FIELD(std::string, downloadResult, {})                         /* "success", "failure" or "none" */               \
  FIELD(double, downloadStartTime, 0)                            /* app ms when the last download started */        \
  FIELD(double, progressBarPercent, 0)                                                                              \
  FIELD(double, estimatedDownloadSpeed, 0) /* percent per ms */                                                     \
  FIELD(double, estimatedProgressBarPercent, 0)                                                                     \
  FIELD(bool, isDownloadingBundle, false) /* a picture archive downloads */                                         \
  FIELD(bool, bundleDownloadSuccessful, false)                                                                      \
  FIELD(bool, offlineModeEnabled, false) /* lookups go on without downloads ("low-" pictures) */                    \
  FIELD(std::string, textMode, {})       /* "auto" narrated, "scroll" silent reading */                             \
                                                                                                                    \
  /* --- web service --- */                                                                                         \
  FIELD(ServerResponse, serverResponse, {})                                                                         \
                                                                                                                    \
  /* --- opening a story, prices, messages, confirmations --- */                                                    \
  FIELD(std::string, storyId, {})                  /* four-digit id of the story being opened or read */            \
  FIELD(std::string, confirmType, {})              /* mode of the pending question */                               \
  FIELD(int, confirmControlFrameClosure, 0)        /* frame-listener id of the confirm poller, 0 none */            \
  FIELD(engine::ObjectPtr, zorpiMessageGroup, {})  /* the last message shown */                                     \
  FIELD(std::function<void()>, destroyMessage, {}) /* closes the waiting message, set by its owner */               \
  FIELD(double, lastFantasyPrice, 0)                                                                                \
  FIELD(double, lastMagicInkPrice, 0)                                                                               \
  FIELD(bool, waitingForTransition, false) /* a tutorial highlight runs: touches only press */                      \
  FIELD(double, loadingImageXposStart, 0)  /* scrolling backdrop limits */                                          \
  FIELD(double, loadingImageXposEnd, 0)    /* scrolling backdrop limits */                                          \
                                                                                                                    \
  /* --- reader --- */                                                                                              \
  FIELD(double, currentPageDuration, 0) /* ms of the page built last */                                             \
  FIELD(bool, goNowToNextPage, false)                                                                               \
  FIELD(bool, textIsHidden, false)                                                                                  \
  FIELD(bool, scrollDown, false) /* silent-reading text glides downwards */                                         \
  FIELD(bool, pausedTimers, false)                                                                                  \
  FIELD(bool, menuIsActive, false) /* the in-page menu is open */                                                   \
  FIELD(bool, helpTourIsActive, false)                                                                              \
  FIELD(bool, preventTouch, false) /* child lock */                                                                 \
  FIELD(bool, unlockWindowActive, false)                                                                            \
  FIELD(bool, preventTouchDisabled, false)                                                                          \
  FIELD(bool, isWaiting, false) /* the loading scene waits for media */                                             \
  FIELD(std::vector<engine::TimerHandle>, imageMovesTimers, {})                                                     \
  FIELD(std::vector<engine::TweenHandle>, imageMovesTransitions, {})                                                \
  FIELD(std::vector<engine::TimerHandle>, timerStash, {})                                                           \
  FIELD(std::vector<engine::TweenHandle>, transitionStash, {})                                                      \
                                                                                                                    \
  /* --- main menu --- */                                                                                           \
  FIELD(bool, showingCredits, false)                                                                                \
  FIELD(std::string, zorpiGoto, {}) /* "greatBook" or "roulette", empty for none */                                 \
  FIELD(bool, thisIsASettingsChange, false)                                                                         \
  FIELD(bool, updatedScore, false)                                                                                  \
  FIELD(double, fantasyDelta, 0)                                                                                    \
  FIELD(double, magicInkDelta, 0)                                                                                   \
  FIELD(int, dailyAward, 0)                                      /* fantasy points of an award not yet announced */ \
  FIELD(std::string, controlBackgroundMusicForScrollReading, {}) /* "pause" or "resume" */                          \
                                                                                                                    \
  /* --- tables loaded once at start (ui/zorpi_strings.hpp, ui/zorpi_tips.hpp) --- */                               \
  FIELD(std::shared_ptr<const ZorpiStrings>, zorpiStrings, {})                                                      \
  FIELD(std::shared_ptr<ZorpiTips>, zorpiTips, {})                                                                  \
                                                                                                                    \
  /* --- saved tables --- */                                                                                        \
  FIELD(std::string, heldLaunchUrl, {})        /* a link given at launch, handed over once the start allows */      \
  FIELD(bool, startupRegistrationEnded, false) /* the start-up's user registration (or its absence) is settled */   \
  FIELD(bool, tamperDetected, false)           /* a wrong stamp was met: no save until the app ends */              \
  FIELD(int, tamperAlerts, 0)                  /* tamper alerts shown this run */                                   \
                                                                                                                    \
  /* --- characters --- */                                                                                          \
  FIELD(bool, zorpiWelcomeTourProfile, false) /* the profile part of the welcome tour runs */                       \
                                                                                                                    \
  /* --- development entry points (the script's "scene" word) --- */                                                \
  FIELD(std::string, startGateScene, "zorpiMainMenu") /* where the start gate leads */                              \
  FIELD(nlohmann::ordered_json, startGateParams, {})  /* with these scene parameters */                             \
  FIELD(bool, startGateOpened, false)                 /* the start-up has handed over, or did not run */

// Owned by the app shell for the whole run and reached through AppContext.
struct GlobalState {
#define ZC_DECLARE_FIELD(type, name, start) type name = start;
  ZC_GLOBAL_STATE_FIELDS(ZC_DECLARE_FIELD)
#undef ZC_DECLARE_FIELD

  // Puts the empty event in serverResponse.
  void resetServerResponse() { serverResponse = ServerResponse{}; }
  // Snapshot for the state dump, member by member in the list's order: values
  // as JSON, handles and objects as counts or presence.
  nlohmann::ordered_json toJson() const;
};

// The launch values that need the clock, the settings and the locale:
// zorpiInitTime, zorpiBaseUrl, zorpiLang and interfaceLang.
void setLaunchValues(GlobalState& s, int64_t wallSecond, const std::string& baseUrl, const std::string& zorpiLang,
                     const std::string& interfaceLang);

}  // namespace zorpi
