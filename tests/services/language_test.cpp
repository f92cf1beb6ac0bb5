/*
 * Checks how a locale becomes a language variant, how a variant is reduced to "es" or "en", and
 * how interface texts are looked up in that language and filled in. The text table is tested for
 * the shape it demands and for the shipped file's completeness. Lookups through the context depend
 * on state and settings, so those tests build a DataWorld and set them first.
 */
#include "services/language.hpp"

#include <gtest/gtest.h>

#include "services/zorpi_strings.hpp"
#include "tests/support/data_fixture.hpp"

using namespace datatest;

// A tag with its own region is judged before the country: "en-IN" gives en-us, while a bare "en"
// with country "IN" gives en-uk. A bare "en" without a country ends at es-es. Letter case matters
// too, as "en-GB" gives en-uk but "en-gb" en-us.
TEST(Language, LocaleTable) {
  struct Case {
    const char *language, *country, *variant;
  };
  const Case cases[] = {
      {"es-ES", "", "es-es"}, {"es-MX", "", "es-lat"}, {"es-419", "", "es-lat"}, {"en-GB", "", "en-uk"},
      {"en-US", "", "en-us"}, {"en-IN", "", "en-us"},  {"ca-ES", "", "es-es"},   {"cy-GB", "", "en-uk"},
      {"es", "MX", "es-lat"}, {"en", "AU", "en-us"},   {"en", "IN", "en-uk"},    {"fr", "CA", "en-us"},
      {"de", "DE", "es-es"},  {"es", "ES", "es-es"},   {"en", "US", "en-us"},    {"en", "GB", "en-uk"},
      {"pt", "BR", "es-lat"}, {"", "", "es-es"},       {"es-es", "US", "es-es"}, {"en-gb", "", "en-us"},
      {"ja", "JP", "es-es"},  {"es", "", "es-es"},     {"en", "", "es-es"},
  };
  for (auto& c : cases)
    EXPECT_EQ(zorpi::autodetectZorpiLang(c.language, c.country), c.variant) << c.language << " / " << c.country;
}

// The first argument decides when it names a language. "auto" or no value passes the question to
// the second one, but "unset" does not: it gives no language even with "es-es" behind it.
TEST(Language, FindLanguage) {
  using zorpi::findLanguage;
  EXPECT_EQ(findLanguage(std::string("en-us-b"), "es-es"), "en");
  EXPECT_EQ(findLanguage(std::string("es-lat"), "en-uk"), "es");
  EXPECT_EQ(findLanguage(std::string("unset"), "es-es"), std::nullopt);
  EXPECT_EQ(findLanguage(std::string("auto"), "en-uk"), "en");
  EXPECT_EQ(findLanguage(std::nullopt, "es-lat"), "es");
  EXPECT_EQ(findLanguage(std::nullopt, "unset"), std::nullopt);
}

TEST(Language, DeviceLocaleReachesTheState) {
  DataWorld w;
  w.rt->settings.set("language", "en");
  w.rt->settings.set("country", "IN");
  w.state.zorpiLang = zorpi::autodetectZorpiLang(*w.ctx);
  EXPECT_EQ(w.state.zorpiLang, "en-uk");
  EXPECT_EQ(zorpi::findLanguage(*w.ctx), "en");
}

TEST(Language, Placeholders) {
  using J = nlohmann::ordered_json;
  EXPECT_EQ(zorpi::placeholder(1), "*_*sub1*_*");
  // Markers count from 1, so the first value fills both sub1 markers and the second fills sub2.
  // With no third value, sub3 stays in the text as it is.
  const std::string twice = "a *_*sub1*_* b *_*sub1*_* c *_*sub2*_* d *_*sub3*_*";
  EXPECT_EQ(zorpi::fillPlaceholders(twice, {J("X"), J(7)}), "a X b X c 7 d *_*sub3*_*");
  EXPECT_EQ(zorpi::fillPlaceholders("*_*sub1*_*", {J("100")}), zorpi::fillPlaceholders("*_*sub1*_*", {J(100)}));
  // A whole number held as a double is written without its fraction, so 100.0, 100 and "100" all
  // read the same.
  EXPECT_EQ(zorpi::fillPlaceholders("*_*sub1*_*", {J(100.0)}), "100");
  EXPECT_EQ(zorpi::fillPlaceholders("*_*sub1*_*", {J(2.5)}), "2.5");
  // Values go in literally: no pattern characters are interpreted.
  EXPECT_EQ(zorpi::fillPlaceholders("*_*sub1*_*", {J("50% $1 \\1")}), "50% $1 \\1");
  EXPECT_EQ(zorpi::fillPlaceholders("none", {}), "none");
}

TEST(TextTable, LoadsTheShippedTableWithEveryKeyAndItsPlaceholders) {
  std::string error;
  auto strings = zorpi::ZorpiStrings::load(kSourceDir + "/ui/data/zorpiStrings.json", error);
  ASSERT_TRUE(strings) << error;
  for (auto& key : zorpi::zorpiStringKeys())
    for (const char* lang : {"es", "en"}) EXPECT_TRUE(strings->text(key, lang).has_value()) << key << " " << lang;
  // The count must be exact: for a count of 2, sub1 and sub2 have to be in both languages' texts
  // and sub3 in neither.
  for (auto& [key, count] : zorpi::zorpiStringPlaceholders())
    for (const char* lang : {"es", "en"}) {
      const std::string text = *strings->text(key, lang);
      for (int i = 1; i <= count; ++i)
        EXPECT_NE(text.find(zorpi::placeholder(i)), std::string::npos) << key << " " << lang << " " << i;
      EXPECT_EQ(text.find(zorpi::placeholder(count + 1)), std::string::npos) << key << " " << lang;
    }
}

TEST(TextTable, RefusesTablesOfTheWrongShape) {
  using J = nlohmann::ordered_json;
  std::string error;
  // In turn: a list instead of a table, a bare text where the languages belong, a missing "en",
  // and an "en" that is not text.
  for (J bad : {J::array(), J{{"k", "text"}}, J{{"k", {{"es", "a"}}}}, J{{"k", {{"es", "a"}, {"en", 3}}}}})
    EXPECT_FALSE(zorpi::ZorpiStrings::fromJson(bad, error)) << bad.dump();
  EXPECT_FALSE(zorpi::ZorpiStrings::load("/nonexistent/zorpiStrings.json", error));
}

TEST(ZorpiString, LooksUpInTheInterfaceLanguageOrAGivenOne) {
  DataWorld w;
  w.loadTexts();
  w.state.interfaceLang = "en";
  EXPECT_EQ(zorpi::zorpiString(*w.ctx, "fantasy"), "Fantasy");
  // The fourth argument overrides state.interfaceLang for this one call; the empty braces stand
  // for no values to fill in.
  EXPECT_EQ(zorpi::zorpiString(*w.ctx, "fantasy", {}, std::string("es")), "Fantasía");
  EXPECT_EQ(zorpi::zorpiString(*w.ctx, "magicInk"), "Magic Ink");
  EXPECT_EQ(zorpi::zorpiString(*w.ctx, "noSuchKey"), "");
  const std::string text =
      zorpi::zorpiString(*w.ctx, "ownReferralReward", {100, zorpi::zorpiString(*w.ctx, "fantasy")});
  EXPECT_EQ(text, zorpi::zorpiString(*w.ctx, "ownReferralReward", {"100", "Fantasy"}));
  EXPECT_NE(text.find("100"), std::string::npos);
  EXPECT_NE(text.find("Fantasy"), std::string::npos);
  // Each marker begins with "*_*", so finding none shows that both were filled.
  EXPECT_EQ(text.find("*_*"), std::string::npos);
}
