#pragma once
#include <cstdint>
#include <string>

#include "engine/data/json.hpp"

namespace zorpi {

// A Great Book entry (activeStories, by story id): expiryTime (0 permanent,
// 1 film star, above 10 the wall-clock second the rental ends), osTime (the
// last write), firstTime (the first write, the Book's order) and status
// ("active", or "expired" once the Book has announced the end).

inline constexpr int64_t kRentalSeconds = 80000;

// The expiry a write gives: 1 for a film-star story, 0 for a permanent one,
// else a rental of 80000 s from `now`; a permanent entry stays permanent.
int64_t bookExpiryFor(const std::string& action, const engine::Table* entry, int64_t now);

// Writes the story into the profile's Great Book (the entry, and
// security.lastTime); false, with nothing changed, for a surprise card.
bool writeBookEntry(engine::Table& profile, const std::string& storyId, const std::string& action, int64_t now);

}  // namespace zorpi
