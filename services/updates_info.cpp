/*
 * Builds the template record, maps a reported platform name to its file name and, on request,
 * saves the template under the authored names.
 */
#include "services/updates_info.hpp"

#include "services/saved_tables.hpp"

namespace zorpi {

engine::Table updatesInfoTemplate() {
  return engine::Table{{"versionId", "002"},
                       {"majorVersion", "200"},
                       {"minorVersion", "001"},
                       {"forceUpgrade", 0},
                       {"showPromo", 0},
                       {"promoUrl", "https://media.zorpicuentos.example/promo/placeholder.png"},
                       {"showMessage", 0},
                       {"messageText", "this is a starting message promo"},
                       {"libraryVersion", "v2011"},
                       {"referralMagicInkPrize", 200}};
}

std::string updatesInfoFileName(const std::string& platformName) {
  // Two reported names get a short ending of their own; another is appended as it stands, so
  // "Android" gives "updatesInfoV2Android".
  if (platformName == "iPhone OS") return "updatesInfoV2IOS";
  if (platformName == "Mac OS X") return "updatesInfoV2Mac";
  return "updatesInfoV2" + platformName;
}

engine::Table loadUpdatesInfoModule(const SavedTables& tables, bool createFiles, std::vector<std::string>* written) {
  engine::Table record = updatesInfoTemplate();
  // A failed save is left out of the list, and the loop goes on to the next name.
  if (createFiles)
    for (const char* name : kAuthoredUpdatesInfoFiles)
      if (tables.saveTable(record, name) && written) written->push_back(name);
  return record;
}

}  // namespace zorpi
