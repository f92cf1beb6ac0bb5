#pragma once
#include <string>

#include "tools/assetgen/manifest.hpp"

namespace assetgen {

// Draws or synthesises one manifest entry and writes it under `outDir`.
// Returns an empty string on success, else the reason.
std::string generate(const Entry& e, const std::string& outDir);

// True when the recipe of a picture or sound is known.
bool knownRecipe(const Entry& e);

}  // namespace assetgen
