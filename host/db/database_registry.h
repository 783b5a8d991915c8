// The process's open databases: database string -> connection pool, behind a readers-writer
// lock. Statements and closing run under the read lock, so a load waiting to register its pool
// waits for the statements in flight; registering takes the write lock only to swap the entry.
#pragma once
#include <map>
#include <memory>
#include <shared_mutex>
#include <string>
#include <utility>

#include "db/db_error.h"
#include "db/pool.h"

namespace ostrelan::db {

class DatabaseRegistry {
 public:
  // Registers `pool` under `db`, replacing (and releasing) the pool registered before.
  void insert(const std::string& db, std::shared_ptr<Pool> pool);

  // Runs fn(Pool&) while holding the read lock.
  // Throws DbError("database " + db + " not loaded") when nothing is registered under `db`.
  template <typename Fn>
  decltype(auto) with_pool(const std::string& db, Fn&& fn) const {
    std::shared_lock lock(mutex_);
    auto it = pools_.find(db);
    if (it == pools_.end()) throw DbError(not_loaded(db));
    return std::forward<Fn>(fn)(*it->second);
  }

  // Closes the pool of `db`; throws the not-loaded error when there is none.
  void close(const std::string& db) const;
  // Closes every registered pool, one after the other. Entries stay, in the closed state.
  void close_all() const;

  static std::string not_loaded(const std::string& db) { return "database " + db + " not loaded"; }

 private:
  mutable std::shared_mutex mutex_;
  std::map<std::string, std::shared_ptr<Pool>> pools_;
};

}  // namespace ostrelan::db
