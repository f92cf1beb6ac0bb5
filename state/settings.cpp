#include "state/settings.hpp"

#include <array>
#include <utility>

#include "engine/core/settings.hpp"

namespace zorpi {

namespace {

// Fixed values of this build. The three secrets are shared with the servers
// and with the tools that stamp data files; they are never logged.
const std::array<std::pair<const char*, const char*>, 15> kDefaults{{
    {setting::kStampKey, "zc7ysh0vjy4EDQXyzqTu7vPvqI5W9TlT58k"},
    {setting::kRequestSalt, "btfkkzf"},
    {setting::kUrlSignature,
     "?Expires=1924991999&Signature=ztameJ83ScZoPwmjFr8T15AY1ZuJ58aoPLSCSLGePH5KKNtMYAA5eKUxcL2Gw_old0HYJ3ORp47Rz"
     "qcBt5sGI2sIEmckz03hnCPrmgOlscBEqy6qzKi5jR2jv4lI_C3ioNrwdjuQe2CqqVEO2k_Fk3oDwI0AA_8K0XqfWJ0GqQPKjF3W48jX0c"
     "TcKyeJgUsu-rpMZVlF3j1KbW3yCYFtpBTWsPdDkwtTRrFyRkNo2YGMliJDHj_SDK2_LgWCaAYcY8xV_1SPOfO&Key-Pair-Id=K2ZQRC7XW4"
     "MNPT"},
    {setting::kZorpiBaseUrl, "https://ws.zorpicuentos.example/zorpicuentos/"},
    {setting::kMediaServerUrl, "https://media.zorpicuentos.example/"},
    {setting::kProbeUrl, "https://www.wikipedia.org/favicon.ico"},
    {setting::kIosStoreLink, "https://apps.apple.com/app/zorpi-cuentos/id1000000002"},
    {setting::kAndroidStoreLink, "https://play.google.com/store/apps/details?id=com.zorpicuentos.app"},
    {setting::kPersonalLinkBase, "zorpicuentos://"},
    {setting::kCreateFiles, "false"},
    // The narrations are spoken by eSpeak NG: each credit names the voice heard.
    {"narratorCredit.es-es", "eSpeak NG, voz «es»"},
    {"narratorCredit.es-lat", "eSpeak NG, voz «es-419»"},
    {"narratorCredit.en-us", "eSpeak NG, voice \"en-us\""},
    {"narratorCredit.en-us-b", "eSpeak NG, voice \"en-us+f3\""},
    {"narratorCredit.en-uk", "eSpeak NG, voice \"en-gb-x-rp\""},
}};

}  // namespace

void fillAppSettings(engine::Settings& settings) {
  for (auto& [name, value] : kDefaults) settings.setDefault(name, value);
}

bool isSecretSetting(std::string_view name) {
  return name == setting::kStampKey || name == setting::kRequestSalt || name == setting::kUrlSignature;
}

std::string narratorCredit(const engine::Settings& settings, const std::string& variant) {
  return settings.get(setting::kNarratorCreditPrefix + variant);
}

}  // namespace zorpi
