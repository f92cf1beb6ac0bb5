#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zorpi {

// Builds a catalogue archive: a ustar file whose paths are relative to the
// documents directory. It holds the stamped catalogue file, the stamped
// ".conf" record of every listed story and, per story, the folder "img" + id
// (entered ahead of its pictures) with the two card thumbnails "low-01.jpg"
// and "low-en-01.jpg".

// Draws a story's low-resolution cover as JPEG bytes (English or Spanish);
// nothing with a reason when it cannot.
using CoverMaker =
    std::function<std::optional<std::string>(const std::string& storyId, bool english, std::string& error)>;

struct CatalogueArchiveResult {
  bool ok = false;
  std::string error;
  std::vector<std::string> entries;   // paths in archive order
  std::vector<std::string> warnings;  // page-list warnings of the records
};

CatalogueArchiveResult buildCatalogueArchive(const std::string& archivePath, const std::string& recordsDir,
                                             const std::string& stampKey, const std::string& version,
                                             const CoverMaker& covers);

// A plain cover for builds without the picture generator: a small grey JPEG.
std::optional<std::string> plainCover(const std::string& storyId, bool english, std::string& error);

}  // namespace zorpi
