#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace zorpi {

// What the welcome tour's stage conditions look at; the runner builds it.
struct WelcomeTourState {
  int startedStories = 0;
  bool rouletteFocus = false;
  bool bookFocus = false;
  bool personalizableStory = false;  // fewer than 180 magic-ink points
  int profilesCreated = 0;
  bool settingsScreen = false;
  std::vector<std::string> completedStages;
};

// The condition of a welcome-tour stage: true when due, false when not, and
// nothing when a middle stage's predecessor is not finished yet (the runner
// counts only true). Nothing for a name that is no stage.
std::optional<bool> welcomeStageDue(const std::string& stage, const WelcomeTourState& s);

// The tips for parents, the welcome tour and the tutorials, loaded once. The
// tables are shared: getTexts hands out the same table on every call, so a
// change a runner makes is seen by all.
class ZorpiTips {
 public:
  using Json = nlohmann::ordered_json;

  // Checks the shape of every table; false with a message otherwise.
  static std::optional<ZorpiTips> fromJson(Json tables, std::string& error);
  static std::optional<ZorpiTips> load(const std::string& path, std::string& error);

  // The table of `name`: "zorpiTips" (the tips of `interfaceLang`, nothing
  // when it is neither "es" nor "en"), "welcomeTour", or one of the eight
  // tutorials; nothing for any other name.
  Json* getTexts(const std::string& name, const std::string& interfaceLang);
  const Json* getTexts(const std::string& name, const std::string& interfaceLang) const;

  // The welcome tour's stage names in order ("stage1" to "stage7").
  std::vector<std::string> stageNames() const;

 private:
  explicit ZorpiTips(Json t) : tables_(std::move(t)) {}
  Json tables_;
};

// The tutorial names getTexts knows, with their number of steps.
const std::vector<std::pair<std::string, int>>& tutorialSizes();

}  // namespace zorpi
