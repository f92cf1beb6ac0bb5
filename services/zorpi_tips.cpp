/*
 * Decides which welcome-tour stage is due and holds the tables of tips, tour and tutorials.
 * welcomeStageDue works only from the state passed in and does not touch the tables.
 * ZorpiTips::load reads the file and leaves the checking to fromJson, and those checks are what
 * allow getTexts and stageNames to index without testing again. tutorialSizes drives both the
 * check and the lookup, so a tutorial named there must be in the file.
 */
#include "services/zorpi_tips.hpp"

#include <algorithm>

#include "engine/data/json.hpp"

namespace zorpi {

namespace {

using Json = nlohmann::ordered_json;

bool finished(const WelcomeTourState& s, const std::string& stage) {
  return std::find(s.completedStages.begin(), s.completedStages.end(), stage) != s.completedStages.end();
}

// Middle stages: once the progress conditions hold, own name finished -> false,
// else predecessor finished -> true, else nothing.
std::optional<bool> afterStage(const WelcomeTourState& s, const std::string& own, const std::string& before) {
  // The stage's own name is tested first, since its predecessor is normally finished as well by
  // then. For stage3, completed stages {stage1, stage2} give true, adding stage3 gives false, and
  // {stage1} alone gives nothing.
  if (finished(s, own)) return false;
  if (finished(s, before)) return true;
  return std::nullopt;
}

bool isStep(const Json& step) {
  return step.is_object() && step.contains("text") && step["text"].is_object() && step["text"].contains("es") &&
         step["text"].contains("en") && step["text"]["es"].is_string() && step["text"]["en"].is_string();
}

bool isStepList(const Json& list) {
  // The empty test is needed because all_of is true for an empty range.
  return list.is_array() && !list.empty() && std::all_of(list.begin(), list.end(), isStep);
}

}  // namespace

std::optional<bool> welcomeStageDue(const std::string& stage, const WelcomeTourState& s) {
  const int n = s.startedStories;
  if (stage == "stage1") return n == 0 && !finished(s, "stage1");
  if (stage == "stage2") {
    // Failed progress conditions give false even when the predecessor is unfinished; the empty
    // result comes only from afterStage.
    if (!(n == 0 && s.rouletteFocus)) return false;
    return afterStage(s, "stage2", "stage1");
  }
  if (stage == "stage3") {
    if (!(n == 1 && !s.rouletteFocus && s.bookFocus)) return false;
    return afterStage(s, "stage3", "stage2");
  }
  if (stage == "stage4") {
    if (!(n > 0 && !s.rouletteFocus && s.bookFocus && s.personalizableStory)) return false;
    return afterStage(s, "stage4", "stage3");
  }
  if (stage == "stage5") {
    if (!(n > 0 && s.rouletteFocus)) return false;
    return afterStage(s, "stage5", "stage4");
  }
  if (stage == "stage6") {
    if (!(n > 0 && s.bookFocus && s.personalizableStory && s.profilesCreated > 0)) return false;
    // The predecessor is stage4, not stage5, so both can be due at once: with one started story,
    // both focus flags set, personalizableStory true, one profile and stage4 completed, each gives
    // true.
    return afterStage(s, "stage6", "stage4");
  }
  // This stage has no predecessor and ignores the story count, so it can be due at any point of
  // the tour.
  if (stage == "stage7") return s.settingsScreen && !finished(s, "stage7");
  return std::nullopt;
}

const std::vector<std::pair<std::string, int>>& tutorialSizes() {
  static const std::vector<std::pair<std::string, int>> sizes{
      {"helpTour", 5},         {"miniTutorial", 5},    {"bookTutorial", 3},    {"rouletteTutorial", 3},
      {"settingsTutorial", 5}, {"profileTutorial", 4}, {"disfrazTutorial", 4}, {"factoryTutorial", 3}};
  return sizes;
}

std::optional<ZorpiTips> ZorpiTips::fromJson(Json t, std::string& error) {
  auto fail = [&](const std::string& m) {
    error = "tips table: " + m;
    return std::nullopt;
  };
  if (!t.is_object()) return fail("not a JSON object");
  // A missing member becomes a null value, which the is_object test below turns into the ordinary
  // failure message. The const reference keeps the temporary alive until the function ends.
  const Json& tips = t.contains("zorpiTips") ? t["zorpiTips"] : Json();
  for (const char* lang : {"es", "en"}) {
    if (!tips.is_object() || !tips.contains(lang) || !tips[lang].is_array() || tips[lang].empty())
      return fail(std::string("no tips for \"") + lang + "\"");
    for (auto& tip : tips[lang])
      if (!tip.is_string()) return fail("a tip that is not a text");
  }
  const Json& tour = t.contains("welcomeTour") ? t["welcomeTour"] : Json();
  if (!tour.is_object() || !tour.contains("stages") || !tour["stages"].is_array())
    return fail("the welcome tour lacks its stage list");
  for (auto& name : tour["stages"]) {
    if (!name.is_string() || !tour.contains(name.get<std::string>()))
      return fail("the welcome tour lists a stage it does not hold");
    const Json& stage = tour[name.get<std::string>()];
    if (!stage.is_object() || !stage.contains("steps") || !isStepList(stage["steps"]))
      return fail("stage " + name.get<std::string>() + " has no valid steps");
  }
  // Only the names are used here; a tutorial passes with one or more valid steps.
  for (auto& [name, steps] : tutorialSizes()) {
    (void)steps;
    if (!t.contains(name) || !isStepList(t[name])) return fail("tutorial " + name + " has no valid steps");
  }
  return ZorpiTips(std::move(t));
}

std::optional<ZorpiTips> ZorpiTips::load(const std::string& path, std::string& error) {
  auto t = engine::readJsonFile(path, error);
  if (!t) return std::nullopt;
  return fromJson(std::move(*t), error);
}

// interfaceLang matters only for "zorpiTips"; the other tables are returned whole, with both
// languages inside their steps.
const Json* ZorpiTips::getTexts(const std::string& name, const std::string& interfaceLang) const {
  if (name == "zorpiTips") {
    if (interfaceLang != "es" && interfaceLang != "en") return nullptr;
    return &tables_["zorpiTips"][interfaceLang];
  }
  if (name == "welcomeTour") return &tables_["welcomeTour"];
  for (auto& [tutorial, steps] : tutorialSizes()) {
    (void)steps;
    if (name == tutorial) return &tables_[tutorial];
  }
  return nullptr;
}

Json* ZorpiTips::getTexts(const std::string& name, const std::string& interfaceLang) {
  // Casting const away is valid because this overload runs on a non-const object. The pointer
  // leads into the stored table, so a caller's edits must keep the checked shape: stageNames reads
  // it again without checks.
  return const_cast<Json*>(static_cast<const ZorpiTips*>(this)->getTexts(name, interfaceLang));
}

std::vector<std::string> ZorpiTips::stageNames() const {
  std::vector<std::string> names;
  for (auto& n : tables_["welcomeTour"]["stages"]) names.push_back(n.get<std::string>());
  return names;
}

}  // namespace zorpi
