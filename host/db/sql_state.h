// What one SQL plugin instance keeps for the life of the process: the registry of open
// databases, the pending migrations, and the pool settings new pools get.
#pragma once
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "db/database_registry.h"
#include "db/migration.h"
#include "db/pending_migrations.h"
#include "db/pool.h"

namespace ostrelan::db {

struct SqlState {
  SqlState(std::map<std::string, std::vector<Migration>> migrations, PoolOptions options)
      : pending(std::move(migrations)), pool_options(options) {}

  DatabaseRegistry registry;
  PendingMigrations pending;
  // Held from the check whether a file exists until its first connection is open, so that two
  // loads never both create the same file.
  std::mutex opening;
  const PoolOptions pool_options;
};

}  // namespace ostrelan::db
