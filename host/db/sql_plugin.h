// The SQL database plugin: load, execute, select, close and batch over SQLite, with the migrations
// registered per database string applied on the first load.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "core/plugin.h"
#include "db/migration.h"
#include "db/pool.h"

namespace ostrelan::db {

// Pending migration lists keyed by database string, e.g. {"sqlite:ostrelan.db", ostrelan_migrations()}.
Plugin sql_plugin(std::map<std::string, std::vector<Migration>> migrations);
// The same with other pool limits (sizes, waits, idle and life times).
Plugin sql_plugin(std::map<std::string, std::vector<Migration>> migrations, PoolOptions options);

}  // namespace ostrelan::db
