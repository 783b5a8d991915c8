/*
 * Closes the pool named by db, or every registered pool when db is absent, then answers true.
 */
#include "core/args.h"
#include "db/sql_commands.h"

namespace ostrelan::db {

Json close_command(SqlState& state, const Json& json) {
  Args args(json, "close");
  if (auto db = args.optional_string("db"))
    state.registry.close(*db);
  else
    state.registry.close_all();
  return true;
}

}  // namespace ostrelan::db
