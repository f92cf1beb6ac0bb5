#include "state/global_state.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/errors.hpp"
#include "engine/core/timers.hpp"

namespace {

using Json = nlohmann::ordered_json;

// The dump shows every member under its own name, in the list's order, each
// kind in its own way.
TEST(GlobalStateDump, EveryMemberByKind) {
  zorpi::GlobalState s;
  engine::ErrorHook errors;
  double now = 0;
  engine::TimerScheduler timers([&] { return now; }, errors);
  s.timerStash = {timers.performWithDelay(100, [] {}), timers.performWithDelay(100, [] {})};
  s.timerStash[1].cancel();
  s.loadingIconTimer = timers.performWithDelay(100, [] {});
  s.networkConnected = false;
  s.serverResponse.responseType = "referral";

  Json j = s.toJson();
  struct Case {
    const char* key;
    Json shown;
  };
  for (const Case& c : {
           Case{"currentVersionId", "002"},
           Case{"networkConnected", false},
           Case{"zorpiNoNetworkMessageDisplayed", nullptr},  // unset differs from false
           Case{"sceneId", 1},
           Case{"w", 1170.0},
           Case{"startingSplash", false},   // objects by presence
           Case{"loadingIconTimer", true},  // a timer by whether it runs
           Case{"timerStash", Json{{"entries", 2}, {"active", 1}}},
           Case{"destroyMessage", false},
           Case{"zorpiLibrary", nullptr},
           Case{"serverResponse", Json{{"pending", "no"},
                                       {"responseType", "referral"},
                                       {"message", ""},
                                       {"pointsType", ""},
                                       {"quantity", "0"},
                                       {"data", ""}}},
           Case{"startGateScene", "zorpiMainMenu"},
       })
    EXPECT_EQ(j[c.key], c.shown) << c.key;
  // The first and the last members of the list, in order.
  EXPECT_EQ(j.begin().key(), "currentVersionId");
  EXPECT_EQ((--j.end()).key(), "startGateOpened");
}

}  // namespace
