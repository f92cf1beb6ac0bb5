#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

struct sqlite3;

namespace zorpi::servers {

// The web service's users and the referrals between them, in SQLite. A
// user's referral code is their id. Every statement is parameterised; one
// connection serves all threads, one call at a time. The database is in WAL
// mode with full syncs, so a commit survives a crash; new ids asked for
// together share one commit, and none is given out before it is durable.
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
  // fails. Callers on other threads at the same time share one commit.
  std::optional<std::string> issueId(std::int64_t now);
  // Confirms an issued id; true when it exists (confirmed before or now).
  bool confirm(const std::string& id);
  bool isConfirmed(const std::string& id);

  enum class Redeem { Approved, UnknownUser, UnknownCode, OwnCode, AlreadyReferred, Failed };
  // `user` redeems `code`, the id of another confirmed user, once in its life.
  Redeem redeem(const std::string& user, const std::string& code, std::int64_t now);
  // The referrals that used `user`'s code and were never reported, set aside
  // for one reply: nothing when there are none, for an unknown or
  // unconfirmed user or on failure. settleClaim marks them reported once the
  // reply is out (`delivered`), or offers them again; a claim left open when
  // the store closes is offered again at the next open.
  struct Claim {
    std::int64_t id = 0;
    int count = 0;
  };
  std::optional<Claim> claimNewReferrals(const std::string& user);
  void settleClaim(std::int64_t claimId, bool delivered);
  // The user's referrer, if any (for inspection).
  std::optional<std::string> referrerOf(const std::string& user);

 private:
  struct IdRequest {
    std::int64_t now = 0;
    std::optional<std::string> id;
    bool done = false;
  };
  bool exec(const char* sql);
  void commitIdBatch(std::deque<IdRequest*>& batch);  // under mutex_

  sqlite3* db_ = nullptr;
  std::mutex mutex_;  // the connection
  // New ids waiting for a commit; one waiting caller commits for all.
  std::mutex idMutex_;
  std::condition_variable idDone_;
  std::deque<IdRequest*> idQueue_;
  bool idCommitting_ = false;
  std::int64_t nextClaim_ = 0;
};

}  // namespace zorpi::servers
