// Turning result rows into JSON. Types follow each value's storage class, not the declared
// column type; values JSON cannot carry faithfully (non-finite REAL, TEXT that is not UTF-8)
// become null, and a BLOB becomes an array of byte values.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"

struct sqlite3_stmt;

namespace ostrelan::db {

// The result column names of `stmt`, in statement order (the alias where one is given), made
// valid UTF-8.
std::vector<std::string> column_names(sqlite3_stmt* stmt);

// The current row as an object keyed by column name. A repeated name keeps one key at its
// first position, holding the value of the last column with that name.
Json row_to_json(sqlite3_stmt* stmt, const std::vector<std::string>& names);

// One value of the current row.
Json column_to_json(sqlite3_stmt* stmt, int column);

}  // namespace ostrelan::db
