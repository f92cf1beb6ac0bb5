/*
 * Checks the interface text table once and then answers lookups by key and language. Control runs
 * from load, which reads the file, to fromJson, which creates the object only after every entry
 * has passed. text and format can therefore rely on the shape; format takes its text from text()
 * and hands it to fillPlaceholders. The two lists at the end stand apart from the loaded table,
 * and fromJson does not consult them.
 */
#include "services/zorpi_strings.hpp"

#include "engine/data/json.hpp"
#include "services/language.hpp"

namespace zorpi {

std::optional<ZorpiStrings> ZorpiStrings::fromJson(Json table, std::string& error) {
  if (!table.is_object()) {
    error = "text table is not a JSON object";
    return std::nullopt;
  }
  // One bad entry rejects the whole table, and the message names the first one met. An entry
  // {"es": "Hola"} fails for want of "en"; further members beside the two are accepted, and so is
  // a table without entries.
  for (auto& [key, entry] : table.items()) {
    // The order of these tests matters: indexing an entry that is not an object can throw, and
    // indexing a missing key of a non-const table would insert a null member.
    if (!entry.is_object() || !entry.contains("es") || !entry.contains("en") || !entry["es"].is_string() ||
        !entry["en"].is_string()) {
      error = "text table entry \"" + key + "\" lacks its \"es\" and \"en\" texts";
      return std::nullopt;
    }
  }
  return ZorpiStrings(std::move(table));
}

std::optional<ZorpiStrings> ZorpiStrings::load(const std::string& path, std::string& error) {
  auto table = engine::readJsonFile(path, error);
  if (!table) return std::nullopt;
  return fromJson(std::move(*table), error);
}

std::optional<std::string> ZorpiStrings::text(const std::string& key, const std::string& lang) const {
  // find is used because indexing a const JSON object with an unknown key is undefined behaviour,
  // while find lets an unknown key end in an empty result.
  auto it = table_.find(key);
  if (it == table_.end()) return std::nullopt;
  auto t = it->find(lang);
  if (t == it->end()) return std::nullopt;
  // get throws on a value that is not a text; fromJson has ruled that out for "es" and "en".
  return t->get<std::string>();
}

std::optional<std::string> ZorpiStrings::format(const std::string& key, const std::string& lang,
                                                const std::vector<Json>& values) const {
  auto t = text(key, lang);
  if (!t) return std::nullopt;
  return fillPlaceholders(std::move(*t), values);
}

const std::vector<std::string>& zorpiStringKeys() {
  static const std::vector<std::string> keys{
      // downloads, web service, prices and sharing
      "switchingToOfflineMode", "ownReferralReward", "referralReward", "fantasy", "magicInk", "tempWriteQuestion",
      "permanentWriteQuestion", "makePersonalizableQuestion", "activateRouletteQuestion", "noWaitForFantasyQuestion",
      "fastNewWriteQuestion", "notEnoughResourcesMessage", "socialSharingMessage", "getReferralsIntentThanks",
      // start-up
      "forcedUpgradeMessage", "optionalUpgradeMessage", "newStoriesAdded",
      // reader
      "changeModeToManual", "changeModeToAuto", "backToMainQuestion", "initialHelpMessage", "howToUnlockMessage",
      "preventTouchEnabled", "modeIsNotAutoWarning", "controlsEnabled", "voiceOverPerformer", "adviceIntroMessage",
      "think", "talk", "act",
      // loading scene and after-story prompts
      "noNetworkMessage", "downloadErrorTitle", "downloadErrorMessage", "firstLoadingMessage", "rateThisAppRequest",
      "rateThisAppRequestIOS", "rateThisAppThanks", "rateThisAppError", "firstSocialShareText", "otherSocialShareText",
      "welcomeTourFirsExit",
      // main menu
      "surpriseNormal", "surpriseFantasy", "surpriseMagicInk", "surpriseRepeat", "rouletteInstructions",
      "rouletteTouchToRead", "expiringStoryNotice", "getReferralsInvite", "dailyAwardNotification", "dailyAwardMessage",
      "credits", "language", "activateAudio", "enableText", "preventTouch", "saveStorage", "preventTouchExplanation",
      "saveStorageExplanation", "Autodetectar", "Español (España)", "Español (Latinoamérica)", "British English",
      "American English",
      // story factory and backstage
      "factoryIntroText", "factoryStoryFinished", "creativityIsEmpty", "noPhotoLibrary", "profileStartWelcomeTour",
      "profileEndWelcomeTour"};
  return keys;
}

// Each key here also stands in zorpiStringKeys, so renaming one means changing both lists.
const std::vector<std::pair<std::string, int>>& zorpiStringPlaceholders() {
  static const std::vector<std::pair<std::string, int>> keys{
      {"socialSharingMessage", 3},      {"ownReferralReward", 2},    {"referralReward", 2},
      {"firstSocialShareText", 2},      {"otherSocialShareText", 1}, {"getReferralsInvite", 1},
      {"notEnoughResourcesMessage", 1}, {"fastNewWriteQuestion", 1}};
  return keys;
}

}  // namespace zorpi
