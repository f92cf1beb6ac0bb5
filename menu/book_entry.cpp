/*
 * Works out when a written story's entry ends and records the write in the profile's JSON,
 * replacing missing or wrongly typed objects on the way with empty ones. The new expiry depends on
 * the old entry, which is therefore read before it is overwritten.
 */
#include "menu/book_entry.hpp"

#include "menu/deck_model.hpp"

namespace zorpi {

using engine::Table;

int64_t bookExpiryFor(const std::string& action, const Table* entry, int64_t now) {
  if (entry && entry->is_object()) {
    auto expiry = entry->find("expiryTime");
    if (expiry != entry->end() && expiry->is_number() && expiry->get<double>() == 0) return 0;
  }
  if (action == "makePersonalizable") return 1;
  if (action == "permanentWrite") return 0;
  return now + kRentalSeconds;
}

bool writeBookEntry(Table& profile, const std::string& storyId, const std::string& action, int64_t now) {
  if (storyId == kSurpriseCardId) return false;
  if (!profile.is_object()) profile = Table::object();
  Table& book = profile["activeStories"];
  if (!book.is_object()) book = Table::object();
  Table& entry = book[storyId];
  if (!entry.is_object()) entry = Table::object();
  // A stored 0 beats the action, so even makePersonalizable leaves it at 0. A fresh entry has no
  // expiryTime yet and follows the action: a rental written at second 1000 ends at 81000.
  entry["expiryTime"] = bookExpiryFor(action, &entry, now);
  entry["osTime"] = now;
  entry["status"] = "active";
  // The first write fixes the story's place in the Book for good.
  if (!entry.contains("firstTime")) entry["firstTime"] = now;
  Table& security = profile["security"];
  if (!security.is_object()) security = Table::object();
  security["lastTime"] = now;
  return true;
}

}  // namespace zorpi
