// The database string given to load ("sqlite:ostrelan.db"): the driver before the first colon,
// the file path after it, a relative path being taken inside the configuration directory.
#pragma once
#include <filesystem>
#include <string>

namespace ostrelan::db {

// The path part of `db`. Throws DbError("invalid connection url: " + db) when there is no colon
// or the driver is not sqlite.
std::string database_path_part(const std::string& db);

// The file `path_part` names, relative to `config_dir` unless absolute.
std::filesystem::path resolve_database_file(const std::filesystem::path& config_dir, const std::string& path_part);

}  // namespace ostrelan::db
