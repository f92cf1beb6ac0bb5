#pragma once
#include <string>
#include <string_view>

namespace engine {
class Settings;
}

namespace zorpi {

// Names of the app's settings, held in one place. Each has a default below
// (app/settings.cpp); the binary's --set NAME=VALUE overrides any of them.
namespace setting {
inline constexpr const char* kStampKey = "stampKey";              // key of the saved-table stamps (secret)
inline constexpr const char* kRequestSalt = "requestSalt";        // salt of web-service signatures (secret)
inline constexpr const char* kUrlSignature = "urlSignature";      // media server's signed access query (secret)
inline constexpr const char* kZorpiBaseUrl = "zorpiBaseUrl";      // web service prefix, ends in "zorpicuentos/"
inline constexpr const char* kMediaServerUrl = "mediaServerUrl";  // media server base, ends in "/"
inline constexpr const char* kProbeUrl = "probeUrl";              // connectivity probe address
inline constexpr const char* kIosStoreLink = "iosStoreLink";
inline constexpr const char* kAndroidStoreLink = "androidStoreLink";
inline constexpr const char* kPersonalLinkBase = "personalLinkBase";  // + zorpiID = personal link
inline constexpr const char* kCreateFiles = "createFiles";            // authoring switch ("true" to run it)
inline constexpr const char* kPlatformName = "platformName";          // reported platform, when given
// Narrator credit of a language variant: "narratorCredit." + variant.
inline constexpr const char* kNarratorCreditPrefix = "narratorCredit.";
}  // namespace setting

// Fills the app's defaults into the settings store. Overrides given on the
// command line keep precedence whenever this runs.
void fillAppSettings(engine::Settings& settings);

// True for settings whose value must never be logged or shown.
bool isSecretSetting(std::string_view name);

// The narrator credit of a language variant ("" when none is set).
std::string narratorCredit(const engine::Settings& settings, const std::string& variant);

}  // namespace zorpi
