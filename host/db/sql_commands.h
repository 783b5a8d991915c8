// The database commands. Each reads its arguments (throwing ArgumentError with the
// argument-error text) and returns its JSON result or throws DbError with the error string.
#pragma once
#include "core/json.h"
#include "db/sql_state.h"

namespace ostrelan::db {

Json load_command(SqlState& state, const Json& args);     // -> db
Json execute_command(SqlState& state, const Json& args);  // -> [rows affected, last insert id]
Json select_command(SqlState& state, const Json& args);   // -> [row objects]
Json close_command(SqlState& state, const Json& args);    // -> true
// Every statement in one transaction on one connection: all commit, or none does.
Json batch_command(SqlState& state, const Json& args);  // -> [[rows affected, last insert id], ...]

}  // namespace ostrelan::db
