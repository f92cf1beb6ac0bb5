#include "state/global_state.hpp"

namespace zorpi {

using Json = nlohmann::ordered_json;

Json ServerResponse::toJson() const {
  return Json{{"pending", pending},       {"responseType", responseType}, {"message", message},
              {"pointsType", pointsType}, {"quantity", quantity},         {"data", data}};
}

namespace {

template <class T>
Json optionalJson(const std::optional<T>& v) {
  return v ? Json(*v) : Json(nullptr);
}

template <class H>
Json activeCount(const std::vector<H>& handles) {
  int n = 0;
  for (auto& h : handles) n += h.isActive() ? 1 : 0;
  return Json{{"entries", handles.size()}, {"active", n}};
}

}  // namespace

Json GlobalState::toJson() const {
  Json j;
  j["currentVersionId"] = currentVersionId;
  j["zorpiInitTime"] = zorpiInitTime;
  j["networkConnected"] = optionalJson(networkConnected);
  j["zorpiLang"] = zorpiLang;
  j["interfaceLang"] = interfaceLang;
  j["sceneId"] = sceneId;
  j["sceneManager"] = sceneManager;
  j["srtLoaded"] = srtLoaded;
  j["zorpiMode"] = zorpiMode;
  j["lastNetworkCheckTime"] = lastNetworkCheckTime;
  j["isDownloading"] = isDownloading;
  j["messageStatus"] = messageStatus;
  j["rouletteFocus"] = rouletteFocus;
  j["bookFocus"] = bookFocus;
  j["fontSizeScale"] = fontSizeScale;
  j["zorpiBaseUrl"] = zorpiBaseUrl;
  j["createFiles"] = createFiles;
  j["w"] = w;
  j["h"] = h;
  j["textoActivo"] = textoActivo;
  j["pausedAudio"] = pausedAudio;
  j["showActionBar"] = showActionBar;
  j["globalVolume"] = globalVolume;

  j["delayStart"] = delayStart;
  j["startingSplash"] = bool(startingSplash);
  j["loadingIcon"] = bool(loadingIcon);
  j["loadingIconTimer"] = loadingIconTimer.isActive();
  j["zorpiLibrary"] = zorpiLibrary;

  j["zorpiNoNetworkMessageDisplayed"] = optionalJson(zorpiNoNetworkMessageDisplayed);
  j["downloadResult"] = downloadResult;
  j["downloadStartTime"] = downloadStartTime;
  j["progressBarPercent"] = progressBarPercent;
  j["estimatedDownloadSpeed"] = estimatedDownloadSpeed;
  j["estimatedProgressBarPercent"] = estimatedProgressBarPercent;
  j["isDownloadingBundle"] = isDownloadingBundle;
  j["bundleDownloadSuccessful"] = bundleDownloadSuccessful;
  j["offlineModeEnabled"] = offlineModeEnabled;
  j["textMode"] = textMode;

  j["serverResponse"] = serverResponse.toJson();

  j["storyId"] = storyId;
  j["confirmType"] = confirmType;
  j["confirmControlFrameClosure"] = confirmControlFrameClosure;
  j["zorpiMessageGroup"] = bool(zorpiMessageGroup);
  j["lastFantasyPrice"] = lastFantasyPrice;
  j["lastMagicInkPrice"] = lastMagicInkPrice;
  j["waitingForTransition"] = waitingForTransition;
  j["loadingImageXposStart"] = loadingImageXposStart;
  j["loadingImageXposEnd"] = loadingImageXposEnd;

  j["currentPageDuration"] = currentPageDuration;
  j["goNowToNextPage"] = goNowToNextPage;
  j["textIsHidden"] = textIsHidden;
  j["scrollDown"] = scrollDown;
  j["pausedTimers"] = pausedTimers;
  j["menuIsActive"] = menuIsActive;
  j["helpTourIsActive"] = helpTourIsActive;
  j["preventTouch"] = preventTouch;
  j["unlockWindowActive"] = unlockWindowActive;
  j["preventTouchDisabled"] = preventTouchDisabled;
  j["isWaiting"] = isWaiting;
  j["imageMovesTimers"] = activeCount(imageMovesTimers);
  j["imageMovesTransitions"] = activeCount(imageMovesTransitions);
  j["timerStash"] = activeCount(timerStash);
  j["transitionStash"] = activeCount(transitionStash);

  j["showingCredits"] = showingCredits;
  j["zorpiGoto"] = zorpiGoto;
  j["thisIsASettingsChange"] = thisIsASettingsChange;
  j["updatedScore"] = updatedScore;
  j["fantasyDelta"] = fantasyDelta;
  j["magicInkDelta"] = magicInkDelta;
  j["dailyAward"] = dailyAward;
  j["controlBackgroundMusicForScrollReading"] = controlBackgroundMusicForScrollReading;

  j["zorpiStrings"] = bool(zorpiStrings);
  j["zorpiTips"] = bool(zorpiTips);
  j["heldLaunchUrl"] = heldLaunchUrl;
  j["startupRegistrationEnded"] = startupRegistrationEnded;
  j["tamperDetected"] = tamperDetected;
  j["tamperAlerts"] = tamperAlerts;
  j["zorpiWelcomeTourProfile"] = zorpiWelcomeTourProfile;
  return j;
}

void setLaunchValues(GlobalState& s, int64_t wallSecond, const std::string& baseUrl, const std::string& zorpiLang,
                     const std::string& interfaceLang) {
  s.zorpiInitTime = wallSecond;
  s.zorpiBaseUrl = baseUrl;
  s.zorpiLang = zorpiLang;
  s.interfaceLang = interfaceLang;
}

}  // namespace zorpi
