/*
 * Builds the share message from the settings and the saved profile, opens the share popup that
 * fits the platform, and pays the first-share prize. The popup's call result and its listener both
 * lead to one guarded reward step, which updates the profile, may show a thank-you and registers
 * the way back to the menu.
 */
#include "ui/social_share.hpp"

#include <memory>

#include "engine/native/alerts.hpp"
#include "engine/native/sharing.hpp"
#include "services/profile.hpp"
#include "services/saved_tables.hpp"
#include "services/texts.hpp"
#include "state/app_context.hpp"
#include "state/global_state.hpp"
#include "state/settings.hpp"
#include "ui/message.hpp"

namespace zorpi {

namespace {
// The member at a path of objects, made on the way.
engine::Table& at(engine::Table& t, std::initializer_list<const char*> path) {
  engine::Table* cur = &t;
  for (const char* key : path) {
    // A value on the way that is not an object is replaced by an empty one, losing its content.
    // The last member is returned as it is, null when just made, so callers test its type before
    // reading.
    if (!cur->is_object()) *cur = engine::Table::object();
    cur = &(*cur)[key];
  }
  return *cur;
}
}  // namespace

std::string SocialShare::shareText() {
  auto& settings = ctx_.rt.settings;
  std::string id = "zorpiid0";  // a user not registered yet
  if (auto profile = loadTable(ctx_, kProfilesTable)) {
    // This lookup may add members to the loaded profile, but nothing is saved here.
    auto& v = at(*profile, {"settings", "user", "zorpiID"});
    if (v.is_string() && !v.get<std::string>().empty()) id = v.get<std::string>();
  }
  // The personal link is the base with the id appended, so it ends in "zorpiid0" when the profile
  // or its id is missing.
  return zorpiString(ctx_, "socialSharingMessage",
                     {settings.get(setting::kIosStoreLink), settings.get(setting::kAndroidStoreLink),
                      settings.get(setting::kPersonalLinkBase) + id},
                     ctx_.state.interfaceLang);
}

bool SocialShare::confirmActionsSocialShare(const ConfirmParams* params) {
  double prize = params ? params->number("prize", 0) : 0;
  std::string text = shareText();
  std::string platform = platformName(ctx_);
  // The popup call and its listener may both report the share: it is rewarded once.
  auto rewarded = std::make_shared<bool>(false);
  // The flag is shared because the lambda is copied into the listener, which may run after this
  // method has returned. Through the captured this, the service must outlive the popup.
  auto reward = [this, prize, rewarded] {
    if (*rewarded) return;
    *rewarded = true;
    rewardStep(prize);
  };
  auto listener = [reward](const engine::PopupEvent&) { reward(); };
  engine::Sharing* sharing = platform_.sharing;
  if (platform == "Android") {
    if (sharing && sharing->canShowPopup("social")) {
      if (sharing->showSharePopup("social", text, {}, listener)) reward();
    }
  } else if (platform == "iPhone OS") {
    if (sharing && sharing->canShowPopup("activity")) {
      std::vector<engine::ShareItem> items = {
          {"image", ctx_.pathFor("starting-splash.jpg", engine::BaseDir::Resource)},
          {"string", text},
          {"url", ctx_.rt.settings.get(setting::kAndroidStoreLink)},
      };
      if (sharing->showSharePopup("activity", text, items, listener)) reward();
    } else if (platform_.alerts) {
      platform_.alerts->show("Cannot access the activity controller.", "Are you using iOS 7 or later?", {"OK"});
    }
  } else if (platform_.alerts) {
    platform_.alerts->show("Notice", "Sharing and rating are not supported on this platform.", {"OK"});
  }
  return true;
}

void SocialShare::rewardStep(double prize) {
  if (auto profile = loadTable(ctx_, kProfilesTable)) {
    engine::Table& fantasy = at(*profile, {"score", "points", "fantasy"});
    // A missing or non-numeric balance counts as 0. For example, 10 plus a prize of 5 is stored as
    // the integer 15, while 10 plus 2.5 stays 12.5.
    double sum = (fantasy.is_number() ? fantasy.get<double>() : 0) + prize;
    if (sum == static_cast<double>(static_cast<long long>(sum)))
      fantasy = static_cast<long long>(sum);  // whole points stay whole numbers in the file
    else
      fantasy = sum;
    // Paths are looked up afresh: adding members moves the ones beside them.
    engine::Table active = at(*profile, {"historyData", "001", "social", "facebook", "active"});
    // A missing mark is null, not the number 1, so it counts as a first share.
    if (!(active.is_number() && active.get<double>() == 1)) {
      // Only the first share is recorded and saved, so a prize counts once.
      engine::Table& list = at(*profile, {"historyData", "001", "stats", "rewards", "currentList"});
      if (!list.is_array()) list = engine::Table::array();
      list.push_back(kFirstShareTag);
      at(*profile, {"historyData", "001", "social", "facebook", "active"}) = 1;
      playResourceSound(ctx_, platform_, "award.mp3");
      saveTable(ctx_, *profile, kProfilesTable);
    }
  }
  // This part runs even when no profile could be loaded or the share was already recorded.
  if (ctx_.state.messageStatus == "cancel")
    messages_.zorpiBuildMessage(zorpiString(ctx_, "getReferralsIntentThanks"), "flying");
  confirm_.registerBackToMenu();
}

}  // namespace zorpi
