#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/data/json.hpp"

namespace zorpi {

class SavedTables;

// The updates-info record that the media server publishes per platform: a new
// app version, a promotion picture, a start message, the catalogue version and
// the referral prize. Fetched by the start-up; written here only by the
// authoring mode.

// The template record.
engine::Table updatesInfoTemplate();

// The files the authoring mode writes, in this order.
inline constexpr std::array<const char*, 3> kAuthoredUpdatesInfoFiles{"updatesInfoV2Win", "updatesInfoV2Android",
                                                                      "updatesInfoV2IOS"};

// The file the start-up asks for on a platform ("iPhone OS", "Mac OS X", or
// any other reported name).
std::string updatesInfoFileName(const std::string& platformName);

// The module's load: with createFiles it first writes the template under the
// three names (those actually written go to `written`); it always gives back
// the template.
engine::Table loadUpdatesInfoModule(const SavedTables& tables, bool createFiles,
                                    std::vector<std::string>* written = nullptr);

}  // namespace zorpi
