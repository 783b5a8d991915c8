/*
 * Implements execute and select. Each reads db, query and values, finds that database's pool
 * through the registry, leases one connection, and runs the query inside a PageCall limited by
 * statement_limit.
 */
#include "core/args.h"
#include "db/page_call.h"
#include "db/query.h"
#include "db/sql_commands.h"

namespace ostrelan::db {
namespace {

struct StatementArgs {
  std::string db;
  std::string query;
  Json values;
};

StatementArgs read_statement_args(const Json& json, const char* command) {
  Args args(json, command);
  StatementArgs out;
  out.db = args.required_string("db");
  out.query = args.required_string("query");
  out.values = args.required_array("values");
  return out;
}

}  // namespace

Json execute_command(SqlState& state, const Json& json) {
  StatementArgs a = read_statement_args(json, "execute");
  return state.registry.with_pool(a.db, [&](Pool& pool) {
    // The lease lives until the lambda returns, so the connection goes back to the pool after the
    // result is built, and also when the query throws.
    Pool::Lease lease = pool.acquire();
    PageCall call(*lease, state.pool_options.statement_limit);
    ExecuteResult r = call.statement([&] { return execute_query(*lease, a.query, a.values); });
    return Json::array({r.rows_affected, r.last_insert_id});
  });
}

Json select_command(SqlState& state, const Json& json) {
  StatementArgs a = read_statement_args(json, "select");
  return state.registry.with_pool(a.db, [&](Pool& pool) {
    Pool::Lease lease = pool.acquire();
    PageCall call(*lease, state.pool_options.statement_limit);
    return call.statement([&] { return select_query(*lease, a.query, a.values); });
  });
}

}  // namespace ostrelan::db
