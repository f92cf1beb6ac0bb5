#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/result.hpp"

namespace engine {
class Script;
}

namespace zorpi {

struct AppContext;

// A scene asked for by a development script: "MS scene NAME [JSON-PARAMS]".
struct SceneWord {
  std::string name;
  nlohmann::ordered_json params;  // an object; empty when none was given
};

// Reads the words after "scene": a name, then optionally a JSON object as the
// scene's parameters (the rest of the line, its words joined by single blanks).
engine::Result<SceneWord> parseSceneWord(const std::vector<std::string>& args);

// Gives the script the word "scene", for screens that need the profile and the
// catalogue. Before the start gate opens, the request is held and the gate
// leads to that scene (with its parameters) instead of the main menu; after,
// or in a run without the start-up, it changes scene at once. An unregistered
// name or bad parameters are refused with an error line (the dump's script
// errors).
void installSceneWord(engine::Script& script, AppContext& ctx);

}  // namespace zorpi
