/*
 * Binds the language and text lookups to the app-wide state, so callers pass only the context.
 * loadTextTables has to succeed before there is a text to find: until then zorpiString logs the
 * key and gives an empty string, and getTexts gives null.
 */
#include "services/texts.hpp"

#include "engine/device/device_info.hpp"
#include "engine/io/log.hpp"
#include "services/language.hpp"
#include "services/zorpi_strings.hpp"
#include "services/zorpi_tips.hpp"
#include "state/app_context.hpp"
#include "state/global_state.hpp"

namespace zorpi {

std::string autodetectZorpiLang(AppContext& ctx) {
  return autodetectZorpiLang(engine::DeviceInfo::detect(ctx.rt.settings));
}

std::optional<std::string> findLanguage(AppContext& ctx, const std::optional<std::string>& variant) {
  return findLanguage(variant, ctx.state.zorpiLang);
}

std::string zorpiString(AppContext& ctx, const std::string& key, const std::vector<nlohmann::ordered_json>& values,
                        const std::optional<std::string>& lang) {
  const std::string& language = lang ? *lang : ctx.state.interfaceLang;
  // This stays empty both when no table is loaded and when format finds nothing, so one log line
  // covers both cases.
  std::optional<std::string> text;
  if (ctx.state.zorpiStrings) text = ctx.state.zorpiStrings->format(key, language, values);
  if (!text) {
    engine::logLine("zorpiString: no text for \"" + key + "\" in \"" + language + "\"");
    return "";
  }
  return *text;
}

nlohmann::ordered_json* getTexts(AppContext& ctx, const std::string& name) {
  if (!ctx.state.zorpiTips) return nullptr;
  return ctx.state.zorpiTips->getTexts(name, ctx.state.interfaceLang);
}

bool loadTextTables(AppContext& ctx, const std::string& stringsPath, const std::string& tipsPath, std::string& error) {
  // Both files are loaded before the state is touched, so a failure in either keeps the tables
  // already in use.
  auto strings = ZorpiStrings::load(stringsPath, error);
  if (!strings) return false;
  auto tips = ZorpiTips::load(tipsPath, error);
  if (!tips) return false;
  ctx.state.zorpiStrings = std::make_shared<const ZorpiStrings>(std::move(*strings));
  // Unlike the strings, the tips are not const, because getTexts hands out a pointer that can be
  // written through.
  ctx.state.zorpiTips = std::make_shared<ZorpiTips>(std::move(*tips));
  return true;
}

bool loadTextTables(AppContext& ctx, std::string& error) {
  return loadTextTables(ctx, ctx.pathFor(kZorpiStringsFile, engine::BaseDir::Resource),
                        ctx.pathFor(kZorpiTipsFile, engine::BaseDir::Resource), error);
}

}  // namespace zorpi
