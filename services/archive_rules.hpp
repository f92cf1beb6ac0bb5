#pragma once
#include <string>
#include <string_view>

#include "engine/archive/tar_extract.hpp"

namespace engine {
class Files;
}

namespace zorpi {

// A flat media file name: 1 to 255 letters, digits, ".", "_" or "-", not
// starting with a dot. Remote names on the media server and every file the
// app's archives bring have this form.
bool isPlainMediaName(std::string_view name);

// "img" followed by a story id: the folder of a story's media.
bool isStoryFolderName(std::string_view name);

// A catalogue archive, unpacked into the documents directory, holds only its
// own catalogue file (`catalogueFile`, required), story records (a plain
// name ending in ".conf") and story folders ("img" + story id) with their
// "low-" cover pictures (".jpg" or ".png"). Nothing else of the documents
// directory, the profile or the placements above all, can come with it.
engine::TarEntryRules catalogueArchiveRules(const std::string& catalogueFile);

// A story's picture archive, unpacked into its folder, holds only pictures
// and subtitles: plain ".jpg", ".png" and ".srt" names at its top.
engine::TarEntryRules pictureArchiveRules();

// Unpacks one of the app's archives into `target` under `rules`, every file
// that lands marked as excluded from device backup.
engine::TarResult unpackArchive(engine::Files& files, const std::filesystem::path& archive,
                                const std::filesystem::path& target, engine::TarEntryRules rules);

}  // namespace zorpi
