// Migration lists registered at start-up and not yet applied, per database string. The first
// load of a string takes its list and applies it while holding the lock, so an overlapping
// load of the same string waits and answers only after the migrations have finished.
#pragma once
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "db/migration.h"

namespace ostrelan::db {

class PendingMigrations {
 public:
  explicit PendingMigrations(std::map<std::string, std::vector<Migration>> lists) : lists_(std::move(lists)) {}

  // Removes the list of `db`, if any, and runs apply(list) under the lock. The list stays
  // removed whether or not apply succeeds.
  template <typename Fn>
  void take_and_apply(const std::string& db, Fn&& apply) {
    std::lock_guard lock(mutex_);
    auto node = lists_.extract(db);
    if (node) apply(static_cast<const std::vector<Migration>&>(node.mapped()));
  }

 private:
  std::mutex mutex_;
  std::map<std::string, std::vector<Migration>> lists_;
};

}  // namespace ostrelan::db
