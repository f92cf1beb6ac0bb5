#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace zorpi {

struct AppContext;

// Language and text lookups over the app-wide state (services/language.hpp
// holds the rules themselves).

// The variant for this device's locale: its whole language text first
// ("es_US" of LANG=es_US.UTF-8, or the "language" setting), then its country
// (the "country" setting or the locale's).
std::string autodetectZorpiLang(AppContext& ctx);
// The interface language of `variant`, or of the current zorpiLang when it is
// missing or "auto".
std::optional<std::string> findLanguage(AppContext& ctx, const std::optional<std::string>& variant = std::nullopt);
// The text of `key` in `lang` (default: interfaceLang) with its placeholders
// filled; "" (and a console line) for a key the table lacks.
std::string zorpiString(AppContext& ctx, const std::string& key, const std::vector<nlohmann::ordered_json>& values = {},
                        const std::optional<std::string>& lang = std::nullopt);
// The shared tips or tutorial table of `name`, or nothing.
nlohmann::ordered_json* getTexts(AppContext& ctx, const std::string& name);

// Loads the text table and the tips tables from `dir` (the resource
// directory's "data" files by default) into the app-wide state.
bool loadTextTables(AppContext& ctx, std::string& error);
bool loadTextTables(AppContext& ctx, const std::string& stringsPath, const std::string& tipsPath, std::string& error);

}  // namespace zorpi
