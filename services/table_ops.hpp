#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/data/json.hpp"

namespace zorpi {

class RandomSource;

// The keys of a map in ascending order of their entries' `firstTime`; entries
// without a numeric `firstTime` take no place. Entries that share a time keep
// the map's own order. The order is kept outside the data, so nothing is ever
// written into the table.
std::vector<std::string> orderedKeys(const engine::Table& map);

// Walks the entries in that order. Each entry is looked up afresh, so the
// callback may change the map; returning false ends the walk early.
void orderedPairs(engine::Table& map, const std::function<bool(const std::string& key, engine::Table& entry)>& fn);

// A deep copy (tables are values, so every sub-table is copied on its own).
engine::Table clonTable(const engine::Table& value);

// Shuffles the values of a list (or of a map, over its keys in order) in
// place and returns it.
engine::Table& shuffleTable(engine::Table& table, RandomSource& random);

// A four-digit story id ("0015"): the only form that may name a story's folder.
bool isStoryId(const std::string& id);

// A plain word of ASCII letters, digits, "-" and "_", not empty: a story
// record's base name or a part of a file name, which can never leave its
// folder.
bool isPlainWord(const std::string& word);

}  // namespace zorpi
