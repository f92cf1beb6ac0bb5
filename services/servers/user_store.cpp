/*
 * Keeps users and their referrals in two SQLite tables behind one connection, which mutex_ guards.
 * Calls that must check and write as one step wrap their statements in a transaction. issueId puts
 * a queue with its own lock in front, so that one thread can insert ids for several callers. A
 * referral goes from unreported to claimed in claimNewReferrals, and settleClaim then makes it
 * reported or unreported again.
 */
#include "services/servers/user_store.hpp"

#include <sqlite3.h>

#include <vector>

#include "engine/data/crypto.hpp"

namespace zorpi::servers {

namespace {

// A prepared statement that finalizes itself.
class Statement {
 public:
  // A statement that fails to prepare stays null: bind then does nothing and step gives
  // SQLITE_ERROR, so callers can chain the calls and check only the step.
  Statement(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool ok() const { return stmt_ != nullptr; }
  Statement& bind(int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite take its own copy, so the text need not outlive this call.
    if (stmt_) sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& bind(int index, std::int64_t value) {
    if (stmt_) sqlite3_bind_int64(stmt_, index, value);
    return *this;
  }
  // SQLITE_ROW, SQLITE_DONE or an error code.
  int step() { return stmt_ ? sqlite3_step(stmt_) : SQLITE_ERROR; }
  // The column readers need a current row, so they are called only after step() has returned
  // SQLITE_ROW.
  std::int64_t integer(int column) const { return sqlite3_column_int64(stmt_, column); }
  std::optional<std::string> text(int column) const {
    auto* p = sqlite3_column_text(stmt_, column);
    if (!p) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// A transaction that rolls back unless committed.
class Transaction {
 public:
  // BEGIN IMMEDIATE takes the write lock at once, so no other connection can write between the
  // checks in a transaction and the changes that rest on them.
  explicit Transaction(sqlite3* db) : db_(db) {
    ok_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  ~Transaction() {
    if (ok_ && !done_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  bool ok() const { return ok_; }
  bool commit() {
    done_ = true;
    return sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  }

 private:
  sqlite3* db_;
  bool ok_ = false, done_ = false;
};

// The primary key on referrals.user is what limits a user to one referrer; redeem relies on it.
// The index serves the claim, which looks rows up by referrer and reported.
const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS users (
  id TEXT PRIMARY KEY,
  confirmed INTEGER NOT NULL DEFAULT 0,
  created INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS referrals (
  user TEXT PRIMARY KEY REFERENCES users(id),
  referrer TEXT NOT NULL REFERENCES users(id),
  created INTEGER NOT NULL,
  reported INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS referrals_by_referrer ON referrals(referrer, reported);
)sql";

// A referral's "reported": 0 never reported, 1 reported, a negative number
// the claim of a reply on its way.

}  // namespace

UserStore::UserStore() = default;
UserStore::~UserStore() { close(); }

bool UserStore::open(const std::string& path, std::string& error) {
  std::lock_guard lock(mutex_);
  // A store that is already open keeps its connection, even when another path is given.
  if (db_) return true;
  // With SQLITE_OPEN_NOMUTEX SQLite does not serialise calls on the connection, so mutex_ must be
  // held around each use of it.
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    // A failed open can still leave a handle, which holds the error text and must be closed. The
    // message is therefore built before the close.
    error = "cannot open the user database " + path + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory");
    sqlite3_close(db_);
    db_ = nullptr;
    return false;
  }
  sqlite3_busy_timeout(db_, 2000);
  // WAL lets a commit be one append and one sync; FULL keeps every commit
  // across a power loss. (An in-memory database stays as it is.)
  exec("PRAGMA journal_mode = WAL");
  // foreign_keys is a setting of the connection, so it is made at each open. The final update
  // needs the table from kSchema; it frees claims of an earlier run, whose numbers could otherwise
  // meet new ones, since nextClaim_ starts from 0 in a new store.
  if (!exec("PRAGMA synchronous = FULL") || !exec("PRAGMA foreign_keys = ON") || !exec(kSchema) ||
      !exec("UPDATE referrals SET reported = 0 WHERE reported < 0")) {
    error = std::string("cannot prepare the user database: ") + sqlite3_errmsg(db_);
    sqlite3_close(db_);
    db_ = nullptr;
    return false;
  }
  return true;
}

void UserStore::close() {
  std::lock_guard lock(mutex_);
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

// Takes no lock itself: open calls it with mutex_ already held.
bool UserStore::exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// The queue holds a pointer to a request on this thread's stack, which stays valid because the
// function returns only once done is set. If B and C arrive while A commits, they wait; on waking,
// say B takes both requests into one commit and C then finds its own done.
std::optional<std::string> UserStore::issueId(std::int64_t now) {
  IdRequest request;
  request.now = now;
  std::unique_lock queue(idMutex_);
  idQueue_.push_back(&request);
  // Whoever finds no commit running takes every request waiting, its own
  // among them, into one; the others wait for theirs to be done.
  while (!request.done) {
    if (idCommitting_) {
      idDone_.wait(queue);
      continue;
    }
    idCommitting_ = true;
    std::deque<IdRequest*> batch;
    batch.swap(idQueue_);
    // The queue is unlocked during the commit so that new callers can line up for the next batch.
    // It also means that idMutex_ and mutex_ are never held together.
    queue.unlock();
    {
      std::lock_guard lock(mutex_);
      commitIdBatch(batch);
    }
    queue.lock();
    // done is set after a failed commit too; the id is then still empty and the caller gets
    // nothing instead of waiting on.
    for (IdRequest* r : batch) r->done = true;
    idCommitting_ = false;
    idDone_.notify_all();
  }
  return request.id;
}

void UserStore::commitIdBatch(std::deque<IdRequest*>& batch) {
  if (!db_) return;
  Transaction tx(db_);
  if (!tx.ok()) return;
  std::vector<std::string> ids(batch.size());
  for (std::size_t i = 0; i < batch.size(); ++i) {
    // A clash with an existing id is ignored by the insert and shows as zero changed rows, so
    // another token is tried, up to five in all. A request that clashes each time gets no id,
    // while the rest of the batch goes on.
    for (int attempt = 0; attempt < 5 && ids[i].empty(); ++attempt) {
      std::string id = "zc" + engine::randomToken(14);
      Statement insert(db_, "INSERT OR IGNORE INTO users (id, confirmed, created) VALUES (?1, 0, ?2)");
      if (insert.bind(1, id).bind(2, batch[i]->now).step() != SQLITE_DONE) return;  // rolled back: none given
      if (sqlite3_changes(db_) == 1) ids[i] = id;
    }
  }
  if (!tx.commit()) return;
  // Given out only now that the rows are durable.
  for (std::size_t i = 0; i < batch.size(); ++i)
    if (!ids[i].empty()) batch[i]->id = std::move(ids[i]);
}

bool UserStore::confirm(const std::string& id) {
  std::lock_guard lock(mutex_);
  if (!db_) return false;
  Statement update(db_, "UPDATE users SET confirmed = 1 WHERE id = ?1");
  // SQLite counts a matched row as changed even when it already held 1, so confirming twice gives
  // true both times.
  return update.bind(1, id).step() == SQLITE_DONE && sqlite3_changes(db_) == 1;
}

bool UserStore::isConfirmed(const std::string& id) {
  std::lock_guard lock(mutex_);
  if (!db_) return false;
  Statement query(db_, "SELECT confirmed FROM users WHERE id = ?1");
  return query.bind(1, id).step() == SQLITE_ROW && query.integer(0) == 1;
}

UserStore::Redeem UserStore::redeem(const std::string& user, const std::string& code, std::int64_t now) {
  std::lock_guard lock(mutex_);
  if (!db_) return Redeem::Failed;
  // Declared before the statements, so it is destroyed after them: on an early return they are
  // finalized before the rollback runs.
  Transaction tx(db_);
  if (!tx.ok()) return Redeem::Failed;
  auto confirmed = [&](const std::string& id) {
    Statement query(db_, "SELECT confirmed FROM users WHERE id = ?1");
    return query.bind(1, id).step() == SQLITE_ROW && query.integer(0) == 1;
  };
  // The order of the checks decides the outcome: an unconfirmed user who enters their own id gets
  // UnknownUser, not OwnCode.
  if (!confirmed(user)) return Redeem::UnknownUser;
  if (code == user) return Redeem::OwnCode;
  if (!confirmed(code)) return Redeem::UnknownCode;
  Statement insert(db_, "INSERT OR IGNORE INTO referrals (user, referrer, created) VALUES (?1, ?2, ?3)");
  if (insert.bind(1, user).bind(2, code).bind(3, now).step() != SQLITE_DONE) return Redeem::Failed;
  // No changed row means the user already has a referrer, who is kept. Entering the same code
  // again ends here too.
  if (sqlite3_changes(db_) != 1) return Redeem::AlreadyReferred;
  return tx.commit() ? Redeem::Approved : Redeem::Failed;
}

std::optional<UserStore::Claim> UserStore::claimNewReferrals(const std::string& user) {
  std::lock_guard lock(mutex_);
  if (!db_) return std::nullopt;
  Transaction tx(db_);
  if (!tx.ok()) return std::nullopt;
  {
    Statement query(db_, "SELECT confirmed FROM users WHERE id = ?1");
    if (query.bind(1, user).step() != SQLITE_ROW || query.integer(0) != 1) return std::nullopt;
  }
  Claim claim;
  // Claims are numbered -1, -2, -3 and so on, which keeps them apart from the states 0 and 1.
  claim.id = -(++nextClaim_);
  Statement update(db_, "UPDATE referrals SET reported = ?2 WHERE referrer = ?1 AND reported = 0");
  if (update.bind(1, user).bind(2, claim.id).step() != SQLITE_DONE) return std::nullopt;
  // The count is the number of rows just marked: three rows at 0 become -1 and give 3. A second
  // check before the claim is settled finds none of them.
  claim.count = sqlite3_changes(db_);
  if (claim.count == 0 || !tx.commit()) return std::nullopt;
  return claim;
}

void UserStore::settleClaim(std::int64_t claimId, bool delivered) {
  std::lock_guard lock(mutex_);
  if (!db_) return;
  // Finds the rows by claim number alone, so referrals that came in after the claim stay at 0 for
  // the next one.
  Statement update(db_, "UPDATE referrals SET reported = ?2 WHERE reported = ?1");
  update.bind(1, claimId).bind(2, std::int64_t(delivered ? 1 : 0)).step();
}

std::optional<std::string> UserStore::referrerOf(const std::string& user) {
  std::lock_guard lock(mutex_);
  if (!db_) return std::nullopt;
  Statement query(db_, "SELECT referrer FROM referrals WHERE user = ?1");
  if (query.bind(1, user).step() != SQLITE_ROW) return std::nullopt;
  return query.text(0);
}

}  // namespace zorpi::servers
