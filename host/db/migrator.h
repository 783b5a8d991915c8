// Bringing a database file up to date with a list of migrations, recording each applied one
// (version, description, SHA-384 of its text, time taken) in a history table in the file.
#pragma once
#include <string_view>
#include <vector>

#include "db/connection.h"
#include "db/migration.h"

namespace ostrelan::db {

inline constexpr std::string_view kMigrationHistoryTable = "_ostrelan_migrations";

// Refuses a file whose history has a failed entry, a version the list lacks, or a recorded
// checksum that differs from the text; otherwise applies every unrecorded up migration in
// ascending version order, each in its own transaction. Throws DbError with the load's error text.
void apply_migrations(Connection& connection, const std::vector<Migration>& migrations);

}  // namespace ostrelan::db
