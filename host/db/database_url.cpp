#include "db/database_url.h"

#include "db/db_error.h"
#include "db/error_text.h"

namespace ostrelan::db {

std::string database_path_part(const std::string& db) {
  auto colon = db.find(':');
  if (colon == std::string::npos || db.compare(0, colon, "sqlite") != 0)
    throw DbError(errors::invalid_connection_url(db));
  return db.substr(colon + 1);
}

std::filesystem::path resolve_database_file(const std::filesystem::path& config_dir, const std::string& path_part) {
  // operator/ keeps an absolute right-hand side as it is.
  return config_dir / std::filesystem::path(path_part);
}

}  // namespace ostrelan::db
