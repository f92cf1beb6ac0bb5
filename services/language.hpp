#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class DeviceInfo;
}

namespace zorpi {

// Language variants ("es-es", "es-lat", "en-us", "en-us-b", "en-uk") key the
// narration, titles and page lists; the interface language ("es", "en") keys
// every text the app shows.

// The variant for a device locale: the language text as the device reports it
// ("es-ES", "es-419", "en", ...) and its two-letter country code. Never
// answers "en-us-b"; "es-es" when nothing matches.
std::string autodetectZorpiLang(const std::string& languageText, const std::string& country);
// The same for a device: its whole language text, then its country.
std::string autodetectZorpiLang(const engine::DeviceInfo& device);

// The interface language of a variant: "es", "en", or nothing. A missing
// variant or "auto" stands for the current one.
std::optional<std::string> findLanguage(const std::optional<std::string>& variant, const std::string& currentZorpiLang);

// The placeholder of value i (from 1) inside a text: "*_*sub" i "*_*".
std::string placeholder(int index);

// Replaces placeholder i by the i-th value, every occurrence, for i up to the
// number of values; numbers go in their plain decimal form, texts literally.
std::string fillPlaceholders(std::string text, const std::vector<nlohmann::ordered_json>& values);

// A value as the texts show it: texts as they are, whole numbers without a
// fraction, other numbers with up to 14 significant digits.
std::string plainText(const nlohmann::ordered_json& value);

}  // namespace zorpi
