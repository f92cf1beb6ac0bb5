// The language variant from the desktop's locale: the environment's value or
// the settings, through the device as the app reads it at start.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/settings.hpp"
#include "engine/device/device_info.hpp"
#include "services/language.hpp"

namespace {

struct Case {
  std::map<std::string, std::string> env;       // LC_ALL, LC_MESSAGES, LANG
  std::map<std::string, std::string> settings;  // locale, language, country
  const char* variant;
};

std::string detect(const Case& c) {
  engine::Settings s;
  for (auto& [k, v] : c.settings) s.set(k, v);
  auto lookup = [&c](const char* name) -> const char* {
    auto it = c.env.find(name);
    return it == c.env.end() ? nullptr : it->second.c_str();
  };
  return zorpi::autodetectZorpiLang(engine::DeviceInfo::detect(s, lookup));
}

std::string describe(const Case& c) {
  std::string out;
  for (auto& [k, v] : c.env) out += k + "=" + v + " ";
  for (auto& [k, v] : c.settings) out += "--set " + k + "=" + v + " ";
  return out;
}

TEST(LocaleDetection, TheWholeTagIsTestedBeforeTheCountry) {
  const Case cases[] = {
      // The language test wins over the country table.
      {{{"LANG", "es_US.UTF-8"}}, {}, "es-lat"},
      {{{"LANG", "en_IN"}}, {}, "en-us"},
      {{{"LANG", "en_IN.UTF-8"}}, {}, "en-us"},
      {{{"LANG", "es_ES.UTF-8"}}, {}, "es-es"},
      {{{"LANG", "es_ES@euro"}}, {}, "es-es"},
      {{{"LANG", "es_MX.UTF-8"}}, {}, "es-lat"},
      {{{"LANG", "en_GB.UTF-8"}}, {}, "en-uk"},
      {{{"LANG", "en_US.UTF-8"}}, {}, "en-us"},
      {{{"LANG", "ca_ES.UTF-8"}}, {}, "es-es"},
      {{{"LANG", "cy_GB.UTF-8"}}, {}, "en-uk"},
      // A tag without a language match falls back to its country.
      {{{"LANG", "fr_CA.UTF-8"}}, {}, "en-us"},
      {{{"LANG", "pt_BR.UTF-8"}}, {}, "es-lat"},
      {{{"LANG", "hi_IN"}}, {}, "en-uk"},
      {{{"LANG", "de_DE.UTF-8"}}, {}, "es-es"},
      // The encoding is no part of the tag: "GB18030" is not Great Britain.
      {{{"LANG", "zh_CN.GB18030"}}, {}, "es-es"},
      {{{"LANG", "C.UTF-8"}}, {}, "es-es"},
      {{{"LANG", "POSIX"}}, {}, "es-es"},
      {{}, {}, "es-es"},
      // LC_ALL, then LC_MESSAGES, then LANG; an empty one is skipped.
      {{{"LANG", "en_GB.UTF-8"}, {"LC_MESSAGES", "es_US.UTF-8"}}, {}, "es-lat"},
      {{{"LANG", "es_ES.UTF-8"}, {"LC_MESSAGES", "es_ES.UTF-8"}, {"LC_ALL", "en_IN.UTF-8"}}, {}, "en-us"},
      {{{"LANG", "en_GB.UTF-8"}, {"LC_ALL", ""}}, {}, "en-uk"},
      // The settings win over the environment.
      {{{"LANG", "en_GB.UTF-8"}}, {{"locale", "es_419"}}, "es-lat"},
      {{{"LANG", "en_GB.UTF-8"}}, {{"locale", "es-419"}}, "es-lat"},
      {{}, {{"locale", "es_US.UTF-8"}}, "es-lat"},
      {{}, {{"locale", "en_IN"}}, "en-us"},
      {{}, {{"language", "es"}, {"country", "MX"}}, "es-lat"},
      {{}, {{"language", "en"}, {"country", "AU"}}, "en-us"},
      {{}, {{"language", "en"}, {"country", "IN"}}, "en-uk"},
      {{}, {{"language", "fr"}, {"country", "CA"}}, "en-us"},
      {{}, {{"language", "de"}, {"country", "DE"}}, "es-es"},
      {{}, {{"language", "es-419"}}, "es-lat"},
      {{{"LANG", "es_US.UTF-8"}}, {{"language", "en"}}, "en-us"},  // "en" and the locale's US
      {{{"LANG", "es_ES.UTF-8"}}, {{"country", "MX"}}, "es-es"},   // the tag's "ES" still decides
  };
  for (const Case& c : cases) EXPECT_EQ(detect(c), c.variant) << describe(c);
}

TEST(LocaleDetection, TheDeviceKeepsTheTagAndItsParts) {
  struct Tag {
    const char *text, *tag, *language, *country;
  };
  for (const Tag& t : {Tag{"es_US.UTF-8", "es_US", "es", "US"}, Tag{"zh_CN.GB18030", "zh_CN", "zh", "CN"},
                       Tag{"sr_RS@latin", "sr_RS", "sr", "RS"}, Tag{"es-419", "es-419", "es", "419"},
                       Tag{"de", "de", "de", ""}, Tag{"C", "", "", ""}}) {
    engine::DeviceInfo d;
    d.setLocale(t.text);
    EXPECT_EQ(d.languageText(), t.tag) << t.text;
    EXPECT_EQ(d.language(), t.language) << t.text;
    EXPECT_EQ(d.country(), t.country) << t.text;
  }
}

}  // namespace
