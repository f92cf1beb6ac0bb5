#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

struct sqlite3;

namespace zorpi::servers {

// The web service's users and the referrals between them, in SQLite. A
// user's referral code is their id. Every statement is parameterised; one
// connection serves all threads, one call at a time.
class UserStore {
 public:
  UserStore();
  ~UserStore();
  UserStore(const UserStore&) = delete;
  UserStore& operator=(const UserStore&) = delete;

  // Opens (creating when needed) the database at `path`; ":memory:" keeps it
  // in memory. False with a reason on failure.
  bool open(const std::string& path, std::string& error);
  void close();

  // A fresh random id, stored as not yet confirmed; nothing when the database
  // fails.
  std::optional<std::string> issueId(std::int64_t now);
  // Confirms an issued id; true when it exists (confirmed before or now).
  bool confirm(const std::string& id);
  bool isConfirmed(const std::string& id);

  enum class Redeem { Approved, UnknownUser, UnknownCode, OwnCode, AlreadyReferred, Failed };
  // `user` redeems `code`, the id of another confirmed user, once in its life.
  Redeem redeem(const std::string& user, const std::string& code, std::int64_t now);
  // The referrals that used `user`'s code since the last call, now marked as
  // reported; nothing for an unknown or unconfirmed user or on failure.
  std::optional<int> takeNewReferrals(const std::string& user);
  // The user's referrer, if any (for inspection).
  std::optional<std::string> referrerOf(const std::string& user);

 private:
  bool exec(const char* sql);
  sqlite3* db_ = nullptr;
  std::mutex mutex_;
};

}  // namespace zorpi::servers
