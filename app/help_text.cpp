/*
 * Builds the --help text from a table of settings, so that the list and the text share one source.
 * settingsHelp fills a fresh settings object with the app's own values and joins them with the
 * defaults written out here; helpText then lays the table out in columns after the usage text. The
 * style names come from the message gallery itself and appear twice, in the meaning of
 * galleryStyle and in a closing list. The settings of a running app are not consulted, so a value
 * given with --set does not show.
 */
#include "app/help_text.hpp"

#include <algorithm>

#include "app/authoring.hpp"
#include "app/gallery/message_gallery_scene.hpp"
#include "engine/core/settings.hpp"
#include "engine/device/device_info.hpp"
#include "services/story_record.hpp"
#include "state/launch_options.hpp"
#include "state/settings.hpp"

namespace zorpi {

namespace {

// The app's own defaults (state/settings.cpp), secrets hidden.
std::string appDefault(const engine::Settings& defaults, const std::string& name) {
  // Tested before the read, so a secret's value does not get into the table at all.
  if (isSecretSetting(name)) return "(secret)";
  return defaults.get(name);
}

// The comma goes in front of each name but the first: "flying" and "picture" give "flying,
// picture".
std::string galleryStyles() {
  std::string out;
  for (auto& n : MessageGalleryScene::stepNames()) out += (out.empty() ? "" : ", ") + n;
  return out;
}

}  // namespace

std::vector<SettingHelp> settingsHelp() {
  engine::Settings defaults;
  fillAppSettings(defaults);
  const engine::DeviceInfo system;  // what the device settings default to
  // Empty when the environment names no locale; the table then shows "(none)".
  const std::string locale = engine::DeviceInfo::environmentLocale(nullptr);
  auto app = [&](const char* name, std::string meaning) {
    return SettingHelp{name, appDefault(defaults, name), std::move(meaning)};
  };
  std::vector<SettingHelp> out{
      app(setting::kZorpiBaseUrl, "the web service's address (registration, referrals)"),
      app(setting::kMediaServerUrl, "the media server's address (updates, catalogues, story media)"),
      app(setting::kProbeUrl, "the connectivity probe's address, asked every 10 s"),
      app(setting::kUrlSignature, "the media server's signed access query"),
      app(setting::kStampKey, "the key of the saved tables' stamps"),
      app(setting::kRequestSalt, "the salt of the web service's signatures"),
      app(setting::kIosStoreLink, "the iOS store link in the share text"),
      app(setting::kAndroidStoreLink, "the Android store link in the share text"),
      app(setting::kPersonalLinkBase, "the user's personal link, followed by the user id"),
  };
  // One credit setting per language variant, named prefix plus variant. The joined name is a
  // temporary, which lasts until app has copied it into the entry.
  for (const char* variant : kLanguageVariants)
    out.push_back(app((std::string(setting::kNarratorCreditPrefix) + variant).c_str(),
                      std::string("the narrator credit of ") + variant));
  // Where a default stands here as plain text, it has to be kept in step by hand with the code
  // that uses it.
  const std::vector<SettingHelp> rest{
      app(setting::kCreateFiles, "\"true\" with platformName=Win: write the data files and end (authoring mode)"),
      {kRecordsDirSetting, ZC_SOURCE_DIR "/mediapacks", "the story records the authoring mode reads"},
      {setting::kPlatformName, system.platformName(),
       "the platform the app acts as: \"Android\", \"iPhone OS\", \"Win\", ..."},
      {"osVersion", system.osVersion(), "the operating system's version text"},
      {"simulator", "false", "\"true\": act as the desktop simulator"},
      {"locale", locale.empty() ? "(none)" : locale,
       "the device locale (\"es_MX.UTF-8\", \"en-GB\"); by default LC_ALL, LC_MESSAGES or LANG"},
      {"language", "the locale's tag", "the language text as a phone reports it (\"es-419\", \"en\")"},
      {"country", "the locale's country", "the two-letter country code"},
      {"pixelSize", "1170x827", "the device's pixels until a window reports its own"},
      {"pixelWidth", "1170", "the window's width in pixels"},
      {"pixelHeight", "827", "the window's height in pixels"},
      {"renderer", "accelerated", "\"software\": draw with the software renderer"},
      {"picturesDir", "$HOME/Pictures", "the photo library the character editor picks from"},
      {"firstScene", "startingSplash", "the first scene, for a screen that needs no start-up (\"messageGallery\")"},
      {"galleryStyle", "every style in turn", "the one style the message gallery shows: " + galleryStyles()},
      {"verbose", "false", "\"true\": the development log too (as --verbose)"},
  };
  out.insert(out.end(), rest.begin(), rest.end());
  return out;
}

std::string helpText() {
  std::string out = usageText();
  out += "\nSettings (--set NAME=VALUE; the default after the name):\n";
  // The longest name sets the column, hence a pass of its own before the printing. If that name
  // has 12 letters, "locale" gets 12 - 6 + 2 = 8 blanks, and its meaning starts two places further
  // in on the next line.
  size_t width = 0;
  auto all = settingsHelp();
  for (auto& s : all) width = std::max(width, s.name.size());
  for (auto& s : all) {
    out += "  " + s.name + std::string(width - s.name.size() + 2, ' ') + s.defaultValue + "\n";
    out += "  " + std::string(width + 2, ' ') + "  " + s.meaning + "\n";
  }
  out += "\nMessage gallery styles (--set firstScene=messageGallery --set galleryStyle=STYLE):\n  " + galleryStyles() +
         "\n";
  return out;
}

}  // namespace zorpi
