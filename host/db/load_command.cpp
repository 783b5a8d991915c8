#include <filesystem>
#include <mutex>
#include <system_error>

#include "core/args.h"
#include "db/config_dir.h"
#include "db/database_url.h"
#include "db/migrator.h"
#include "db/sql_commands.h"

namespace ostrelan::db {

Json load_command(SqlState& state, const Json& json) {
  Args args(json, "load");
  const std::string db = args.required_string("db");

  const std::string path_part = database_path_part(db);
  const std::filesystem::path file = resolve_database_file(ensure_app_config_dir(), path_part);

  // A file this load creates starts in write-ahead-log mode; an existing one keeps its mode.
  // Opening the first connection must succeed before the pending list is touched.
  std::shared_ptr<Pool> pool;
  {
    std::lock_guard lock(state.opening);
    std::error_code ec;
    const bool exists = std::filesystem::exists(file, ec) && !ec;
    pool = Pool::open(ConnectionOptions{file, !exists, !exists}, state.pool_options);
  }

  state.pending.take_and_apply(db, [&](const std::vector<Migration>& migrations) {
    Pool::Lease lease = pool->acquire();
    apply_migrations(*lease, migrations);
  });

  state.registry.insert(db, std::move(pool));
  return db;
}

}  // namespace ostrelan::db
