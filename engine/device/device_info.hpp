#pragma once
#include <functional>
#include <string>

namespace engine {

class Settings;

// What the app may ask about the machine it runs on. Detected once from the
// system and the environment; the settings below override each item, so tests
// can act as another platform or locale:
//   platformName platform name ("Linux" here; "Android", "iPhone OS", "Win", ...)
//   osVersion    operating-system version text
//   simulator    "1"/"true" when running as the desktop simulator
//   locale       a locale as the environment writes it ("es_MX.UTF-8", "en-GB")
//   language     the language text as a phone reports it ("es-419", "en", "es_US"):
//                wins over the locale's tag
//   country      the two-letter country code: wins over the locale's
//   pixelSize    "WIDTHxHEIGHT" until the window reports its own
class DeviceInfo {
 public:
  using EnvLookup = std::function<const char*(const char*)>;

  DeviceInfo();  // the system's values, no overrides
  static DeviceInfo detect(const Settings& settings, const EnvLookup& env = nullptr);

  const std::string& platformName() const { return platform_; }
  const std::string& osVersion() const { return osVersion_; }
  bool isSimulator() const { return simulator_; }
  // The locale's language part alone ("es" of "es_US.UTF-8").
  const std::string& language() const { return language_; }
  // The language text as the device reports it: the whole locale tag without
  // its encoding and modifier ("es_US", "es_419", "zh_CN"), or the "language"
  // setting. Language rules test this text first, so a region in it counts.
  const std::string& languageText() const { return languageText_; }
  const std::string& country() const { return country_; }
  int pixelWidth() const { return pixelW_; }
  int pixelHeight() const { return pixelH_; }

  void setPlatformName(std::string v) { platform_ = std::move(v); }
  void setOsVersion(std::string v) { osVersion_ = std::move(v); }
  void setSimulator(bool v) { simulator_ = v; }
  void setLanguage(std::string v) { languageText_ = language_ = std::move(v); }
  void setCountry(std::string v) { country_ = std::move(v); }
  void setLocale(const std::string& locale);  // sets language and country from one text
  // Called by whoever owns the window, whenever its drawable size changes.
  void setPixelSize(int width, int height);

  struct Locale {
    std::string language, country;
    std::string tag;  // the whole tag without encoding and modifier
  };
  // "es_ES.UTF-8@euro" -> {"es", "ES", "es_ES"}; "en-GB" -> {"en", "GB", "en-GB"};
  // "C", "POSIX", "" -> {}.
  static Locale parseLocale(const std::string& text);
  // The first of LC_ALL, LC_MESSAGES, LANG that is set and not empty.
  static std::string environmentLocale(const EnvLookup& env);

 private:
  std::string platform_ = "Linux";
  std::string osVersion_;
  bool simulator_ = false;
  std::string language_, languageText_, country_;
  int pixelW_ = 1170, pixelH_ = 827;  // the design frame, until a window reports its size
};

}  // namespace engine
