/*
 * Adds the word "scene" to development scripts. The handler parses the words, refuses a scene that
 * is not registered, and then either changes scene or leaves name and parameters in the global
 * state for the start gate to use.
 */
#include "app/scene_word.hpp"

#include "engine/io/log.hpp"
#include "engine/platform/script.hpp"
#include "state/app_context.hpp"
#include "state/global_state.hpp"

namespace zorpi {

engine::Result<SceneWord> parseSceneWord(const std::vector<std::string>& args) {
  if (args.empty()) return engine::Result<SceneWord>::failure("scene needs a scene name");
  SceneWord word{args[0], nlohmann::ordered_json::object()};
  if (args.size() == 1) return word;
  std::string text;
  for (size_t i = 1; i < args.size(); ++i) text += (i > 1 ? " " : "") + args[i];
  // Parsed without exceptions: broken text gives a discarded value, refused together with valid
  // JSON that is no object, such as [1].
  auto params = nlohmann::ordered_json::parse(text, nullptr, false);
  if (params.is_discarded() || !params.is_object())
    return engine::Result<SceneWord>::failure("scene " + word.name + ": the parameters are no JSON object: " + text);
  word.params = std::move(params);
  return word;
}

void installSceneWord(engine::Script& script, AppContext& ctx) {
  script.setHandler("scene", [&ctx](const std::vector<std::string>& args, std::string& error) {
    auto word = parseSceneWord(args);
    if (!word) {
      error = word.error();
      return false;
    }
    if (!ctx.rt.scenes.isRegistered(word->name)) {
      error = "scene: no scene named \"" + word->name + "\"";
      return false;
    }
    GlobalState& s = ctx.state;
    // There is one slot for a held request, so a later one replaces an earlier one. Returning true
    // counts it as accepted.
    if (!s.startGateOpened) {
      engine::logLine("scene: \"" + word->name + "\" waits for the start to end");
      s.startGateScene = word->name;
      s.startGateParams = word->params;
      return true;
    }
    ctx.rt.scenes.gotoScene(word->name, engine::GotoOptions{"", 0, word->params});
    return true;
  });
}

}  // namespace zorpi
