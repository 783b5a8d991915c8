// One schema migration as registered at start-up, and the list of the application's migrations.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace ostrelan::db {

struct Migration {
  std::int64_t version;
  std::string description;
  std::string sql;
  bool up = true;  // a down migration is skipped
};

std::vector<Migration> ostrelan_migrations();

}  // namespace ostrelan::db
