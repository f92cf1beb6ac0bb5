/*
 * Gathers the system release, locale and screen size into one object, with settings laid over
 * them. detect() starts from the constructor's values, applies the locale, and then the single
 * items that may replace parts of it.
 */
#include "engine/device/device_info.hpp"

#include <sys/utsname.h>

#include <cstdio>
#include <cstdlib>

#include "engine/core/settings.hpp"

namespace engine {

DeviceInfo::DeviceInfo() {
  struct utsname u {};
  // If uname() fails, the version stays empty.
  if (uname(&u) == 0) osVersion_ = u.release;
}

DeviceInfo::Locale DeviceInfo::parseLocale(const std::string& text) {
  // The encoding and the modifier say nothing of the language, and an
  // encoding such as "GB18030" must not read as a country.
  std::string t = text.substr(0, text.find_first_of(".@"));
  if (t.empty() || t == "C" || t == "POSIX") return {};
  size_t sep = t.find_first_of("_-");
  // A bare language such as "en" has no country and serves as its own tag.
  if (sep == std::string::npos) return {t, "", t};
  return {t.substr(0, sep), t.substr(sep + 1), t};
}

std::string DeviceInfo::environmentLocale(const EnvLookup& env) {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = env ? env(name) : std::getenv(name);
    // A variable set to empty text counts as unset, so the next name is tried.
    if (v && *v) return v;
  }
  return "";
}

void DeviceInfo::setLocale(const std::string& locale) {
  Locale l = parseLocale(locale);
  language_ = l.language;
  languageText_ = l.tag;
  country_ = l.country;
}

void DeviceInfo::setPixelSize(int width, int height) {
  if (width > 0 && height > 0) {
    pixelW_ = width;
    pixelH_ = height;
  }
}

DeviceInfo DeviceInfo::detect(const Settings& s, const EnvLookup& env) {
  DeviceInfo d;
  // Must come before language and country, since setLocale() writes both and would undo those
  // settings.
  d.setLocale(s.get("locale", environmentLocale(env)));
  if (auto v = s.find("language")) d.setLanguage(*v);
  if (auto v = s.find("country")) d.country_ = *v;
  if (auto v = s.find("platformName")) d.platform_ = *v;
  if (auto v = s.find("osVersion")) d.osVersion_ = *v;
  if (auto v = s.find("simulator")) d.simulator_ = (*v == "1" || *v == "true" || *v == "yes");
  if (auto v = s.find("pixelSize")) {
    int w = 0, h = 0;
    // Both numbers are needed: "1920x1080" is taken, while "1920" alone keeps the default size.
    if (std::sscanf(v->c_str(), "%dx%d", &w, &h) == 2) d.setPixelSize(w, h);
  }
  return d;
}

}  // namespace engine
