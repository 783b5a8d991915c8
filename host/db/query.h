// Running one call's statement on a connection: prepare (one statement only), bind the JSON
// values, step, and collect either the change counts or the rows.
#pragma once
#include <cstdint>
#include <string_view>

#include "core/json.h"
#include "db/connection.h"

namespace ostrelan::db {

struct ExecuteResult {
  std::uint64_t rows_affected = 0;
  std::int64_t last_insert_id = 0;
};

// Rows inserted, updated or deleted by the statement itself (0 for any other kind of statement),
// and the connection's last inserted row id.
ExecuteResult execute_query(Connection& connection, std::string_view query, const Json& values);

// Every result row as a JSON object, in the order SQLite returns them.
Json select_query(Connection& connection, std::string_view query, const Json& values);

}  // namespace ostrelan::db
