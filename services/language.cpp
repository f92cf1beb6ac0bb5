/*
 * Chooses the language variant for a device and prepares the texts shown to the user. Detection
 * tries the language text against ordered patterns, then the country against lists, then settles
 * on a default; findLanguage reduces a variant to the interface language. fillPlaceholders uses
 * placeholder to build each mark and plainText to turn the value into what replaces it.
 */
#include "services/language.hpp"

#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "engine/device/device_info.hpp"

namespace zorpi {

namespace {

// True when `pattern` matches somewhere in `text`; '.' stands for any one
// character, every other character for itself (case-sensitive).
bool containsPattern(std::string_view text, std::string_view pattern) {
  if (pattern.size() > text.size()) return false;
  for (size_t start = 0; start + pattern.size() <= text.size(); ++start) {
    bool ok = true;
    for (size_t i = 0; i < pattern.size() && ok; ++i) ok = pattern[i] == '.' || pattern[i] == text[start + i];
    if (ok) return true;
  }
  return false;
}

// An unused pattern slot is nullptr, which the search skips.
struct LanguageTest {
  std::array<const char*, 2> patterns;
  const char* variant;
};

// Tested in this order; the first that matches wins.
constexpr std::array<LanguageTest, 4> kLanguageTests{{
    {{"es.es", "ES"}, "es-es"},
    {{"es...", nullptr}, "es-lat"},
    {{"en.GB", "GB"}, "en-uk"},
    {{"en...", nullptr}, "en-us"},
}};

struct CountryVariant {
  const char* variant;
  std::array<const char*, 20> countries;
};

// Shorter lists leave their remaining slots null, so the lookup tests each pointer before
// comparing.
const std::array<CountryVariant, 4> kCountryVariants{{
    {"es-es", {"ES"}},
    {"es-lat", {"AR", "BO", "BR", "CL", "CO", "EC", "PY", "PE", "UY", "VE",
                "CR", "CU", "DO", "SV", "GT", "HN", "MX", "NI", "PA", "PR"}},
    {"en-us", {"US", "CA", "AU", "PH", "IE", "NZ", "SG", "ZA"}},
    {"en-uk", {"GB", "SA", "IN"}},
}};

}  // namespace

// "es-MX" misses both patterns of the first test and matches "es...", giving "es-lat". A bare "en"
// is too short for "en...", so the country decides: with "GB" it gives "en-uk".
std::string autodetectZorpiLang(const std::string& languageText, const std::string& country) {
  for (auto& test : kLanguageTests)
    for (const char* p : test.patterns)
      if (p && containsPattern(languageText, p)) return test.variant;
  for (auto& entry : kCountryVariants)
    for (const char* c : entry.countries)
      if (c && country == c) return entry.variant;
  return "es-es";
}

std::string autodetectZorpiLang(const engine::DeviceInfo& device) {
  return autodetectZorpiLang(device.languageText(), device.country());
}

std::optional<std::string> findLanguage(const std::optional<std::string>& variant,
                                        const std::string& currentZorpiLang) {
  // Binds to one of the two arguments without a copy; both outlive the call.
  const std::string& v = (!variant || *variant == "auto") ? currentZorpiLang : *variant;
  if (v.find("es") != std::string::npos) return "es";
  if (v.find("en") != std::string::npos) return "en";
  return std::nullopt;
}

std::string placeholder(int index) { return "*_*sub" + std::to_string(index) + "*_*"; }

std::string plainText(const nlohmann::ordered_json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number_integer()) return std::to_string(value.get<int64_t>());
  if (value.is_number_unsigned()) return std::to_string(value.get<uint64_t>());
  if (value.is_number_float()) {
    double d = value.get<double>();
    char buf[40];
    // Whole values below 1e15 are printed without a fraction or exponent, so 3.0 shows as "3". The
    // rest get 14 significant digits, which hides rounding noise: 0.1 + 0.2 shows as "0.3".
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
      std::snprintf(buf, sizeof buf, "%.0f", d);
    else
      std::snprintf(buf, sizeof buf, "%.14g", d);
    return buf;
  }
  if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
  if (value.is_null()) return "";
  return value.dump();
}

std::string fillPlaceholders(std::string text, const std::vector<nlohmann::ordered_json>& values) {
  for (size_t i = 0; i < values.size(); ++i) {
    const std::string mark = placeholder(int(i) + 1), value = plainText(values[i]);
    // The search resumes behind the inserted value, so a value that contains its own mark cannot
    // make the loop run forever.
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
      text.replace(at, mark.size(), value);
  }
  return text;
}

}  // namespace zorpi
