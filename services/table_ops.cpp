/*
 * Walks keyed tables in the order of a time field, shuffles tables in place and tests the form of
 * names. The walk fixes its list of keys before the first callback, so entries added on the way
 * are not visited and removed ones are skipped.
 */
#include "services/table_ops.hpp"

#include <algorithm>
#include <cctype>

#include "services/random_source.hpp"

namespace zorpi {

std::vector<std::string> orderedKeys(const engine::Table& map) {
  std::vector<std::pair<double, std::string>> timed;
  if (!map.is_object()) return {};
  for (auto& [key, entry] : map.items()) {
    if (!entry.is_object()) continue;
    auto t = entry.find("firstTime");
    if (t == entry.end() || !t->is_number()) continue;
    timed.emplace_back(t->get<double>(), key);
  }
  // Only the times are compared; comparing whole pairs would order equal times by key name.
  std::stable_sort(timed.begin(), timed.end(), [](auto& a, auto& b) { return a.first < b.first; });
  std::vector<std::string> keys;
  keys.reserve(timed.size());
  for (auto& [time, key] : timed) keys.push_back(std::move(key));
  return keys;
}

void orderedPairs(engine::Table& map, const std::function<bool(const std::string&, engine::Table&)>& fn) {
  for (const std::string& key : orderedKeys(map)) {
    auto it = map.find(key);
    if (it == map.end()) continue;
    if (!fn(key, *it)) return;
  }
}

engine::Table clonTable(const engine::Table& value) { return value; }

engine::Table& shuffleTable(engine::Table& table, RandomSource& random) {
  if (table.is_array()) {
    // Draws count from 1, hence the -1 for the index. With three values, the third swaps with one
    // of 1 to 3, then the second with one of 1 to 2.
    for (int i = int(table.size()); i >= 2; --i) std::swap(table[size_t(i - 1)], table[size_t(random.range(1, i) - 1)]);
  } else if (table.is_object()) {
    std::vector<std::string> keys;
    for (auto& [k, v] : table.items()) keys.push_back(k);
    for (int i = int(keys.size()); i >= 2; --i)
      std::swap(table[keys[size_t(i - 1)]], table[keys[size_t(random.range(1, i) - 1)]]);
  }
  return table;
}

bool isStoryId(const std::string& id) {
  return id.size() == 4 && std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isdigit(c); });
}

bool isPlainWord(const std::string& word) {
  // The test against 128 keeps out letters that a locale adds above ASCII.
  return !word.empty() && std::all_of(word.begin(), word.end(), [](unsigned char c) {
    return (c < 128 && std::isalnum(c)) || c == '_' || c == '-';
  });
}

}  // namespace zorpi
