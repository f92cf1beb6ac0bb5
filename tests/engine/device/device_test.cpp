/*
 * Checks how facts about the device are found: a locale text is picked from the environment, split
 * into language and country, and overridden by settings where these are given. The environment
 * comes in as a lookup function, so the tests control it without touching the variables of the
 * process.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/core/settings.hpp"
#include "engine/device/device_info.hpp"

using engine::DeviceInfo;

namespace {

TEST(DeviceLocale, ParsesTheForms) {
  struct Case {
    const char* text;
    const char* language;
    const char* country;
  } cases[] = {
      {"es_ES.UTF-8", "es", "ES"},   {"es_MX", "es", "MX"}, {"en-GB", "en", "GB"}, {"ca_ES@euro", "ca", "ES"},
      {"es_419.UTF-8", "es", "419"}, {"de", "de", ""},      {"C", "", ""},         {"POSIX", "", ""},
      {"C.UTF-8", "", ""},           {"", "", ""},
  };
  // The encoding after the dot and the modifier after the @ are cut off, and either _ or -
  // separates the country, which may be digits. C and POSIX name no language, and C.UTF-8 shows
  // that the cut comes before that check.
  for (const Case& c : cases) {
    auto l = DeviceInfo::parseLocale(c.text);
    EXPECT_EQ(l.language, c.language) << c.text;
    EXPECT_EQ(l.country, c.country) << c.text;
  }
}

TEST(DeviceLocale, EnvironmentPrecedenceIsLcAllThenLcMessagesThenLang) {
  std::map<std::string, std::string> env;
  // Answers null for an unset name, as getenv does. The pointer leads into the map's string, so it
  // holds only until that entry changes.
  auto lookup = [&](const char* name) -> const char* {
    auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  };
  // The variables are added from the weakest to the strongest, so each new non-empty one must take
  // over from the one before.
  env["LANG"] = "en_GB.UTF-8";
  EXPECT_EQ(DeviceInfo::environmentLocale(lookup), "en_GB.UTF-8");
  env["LC_MESSAGES"] = "es_MX.UTF-8";
  EXPECT_EQ(DeviceInfo::environmentLocale(lookup), "es_MX.UTF-8");
  env["LC_ALL"] = "";  // set but empty: skipped
  EXPECT_EQ(DeviceInfo::environmentLocale(lookup), "es_MX.UTF-8");
  env["LC_ALL"] = "fr_CA";
  EXPECT_EQ(DeviceInfo::environmentLocale(lookup), "fr_CA");

  engine::Settings s;
  DeviceInfo d = DeviceInfo::detect(s, lookup);
  EXPECT_EQ(d.language(), "fr");
  EXPECT_EQ(d.country(), "CA");
  EXPECT_EQ(d.platformName(), "Linux");
  EXPECT_FALSE(d.isSimulator());
  EXPECT_FALSE(d.osVersion().empty());
}

TEST(DeviceInfoSettings, SettingsOverrideEveryItem) {
  engine::Settings s;
  s.set("platformName", "iPhone OS");
  s.set("osVersion", "3.1.3");
  s.set("simulator", "1");
  s.set("locale", "en_GB.UTF-8");
  // The separate country wins over the GB in the locale setting, while the language still comes
  // from that locale. The lookup's es_ES is not used at all.
  s.set("country", "IN");
  s.set("pixelSize", "960x640");
  DeviceInfo d = DeviceInfo::detect(s, [](const char*) -> const char* { return "es_ES.UTF-8"; });
  EXPECT_EQ(d.platformName(), "iPhone OS");
  EXPECT_EQ(d.osVersion(), "3.1.3");
  EXPECT_TRUE(d.isSimulator());
  EXPECT_EQ(d.language(), "en");
  EXPECT_EQ(d.country(), "IN");
  EXPECT_EQ(d.pixelWidth(), 960);
  EXPECT_EQ(d.pixelHeight(), 640);

  d.setPixelSize(2340, 1080);  // the window reports its size
  EXPECT_EQ(d.pixelWidth(), 2340);
  d.setPixelSize(0, 0);  // nonsense is ignored
  EXPECT_EQ(d.pixelHeight(), 1080);
  d.setLanguage("es-419");  // a raw language text, as some platforms report it
  // Stored as given: parseLocale would have split this text into es and 419.
  EXPECT_EQ(d.language(), "es-419");
}

}  // namespace
