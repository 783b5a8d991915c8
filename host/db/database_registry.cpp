#include "db/database_registry.h"

namespace ostrelan::db {

void DatabaseRegistry::insert(const std::string& db, std::shared_ptr<Pool> pool) {
  std::shared_ptr<Pool> replaced;
  {
    std::unique_lock lock(mutex_);
    std::shared_ptr<Pool>& slot = pools_[db];
    replaced = std::exchange(slot, std::move(pool));
  }
  // Nothing can be leased from the old pool any more; its idle connections close here,
  // outside the lock.
  replaced.reset();
}

void DatabaseRegistry::close(const std::string& db) const {
  with_pool(db, [](Pool& pool) { pool.close(); });
}

void DatabaseRegistry::close_all() const {
  std::shared_lock lock(mutex_);
  for (const auto& [db, pool] : pools_) pool->close();
}

}  // namespace ostrelan::db
