#include <string>
#include <vector>

#include "core/args.h"
#include "db/error_text.h"
#include "db/page_call.h"
#include "db/query.h"
#include "db/sql_commands.h"
#include "db/transaction.h"

namespace ostrelan::db {
namespace {

struct BatchStatement {
  std::string query;
  Json values;
};

// The statements are checked whole before anything runs, so a bad element answers the argument
// error and touches nothing. Elements are named by their index in the list.
class StatementListReader {
 public:
  explicit StatementListReader(const Args& args) : command_(args.command()) {}

  std::vector<BatchStatement> read(const Json& list) const {
    std::vector<BatchStatement> out;
    out.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
      const Json& item = list[i];
      if (!item.is_object()) fail(i, invalid_type_message(item, "a map"));
      out.push_back({field(item, i, "query", Json::value_t::string, "a string").get<std::string>(),
                     field(item, i, "values", Json::value_t::array, "a sequence")});
    }
    return out;
  }

 private:
  const Json& field(const Json& item, std::size_t i, const char* key, Json::value_t type, const char* expected) const {
    auto it = item.find(key);
    if (it == item.end()) fail(i, std::string("missing field `") + key + "`");
    if (it->type() != type) fail(i, "field `" + std::string(key) + "`: " + invalid_type_message(*it, expected));
    return *it;
  }

  [[noreturn]] void fail(std::size_t i, const std::string& reason) const {
    throw ArgumentError(errors::invalid_batch_statement(command_, i, reason));
  }

  std::string command_;
};

}  // namespace

Json batch_command(SqlState& state, const Json& json) {
  Args args(json, "batch");
  std::string db = args.required_string("db");
  std::vector<BatchStatement> statements = StatementListReader(args).read(args.required_array("statements"));

  return state.registry.with_pool(db, [&](Pool& pool) {
    Json results = Json::array();
    Pool::Lease lease = pool.acquire();
    Transaction transaction(*lease);
    {
      PageCall call(*lease, state.pool_options.statement_limit);
      for (const BatchStatement& s : statements) {
        ExecuteResult r = call.statement([&] { return execute_query(*lease, s.query, s.values); });
        results.push_back(Json::array({r.rows_affected, r.last_insert_id}));
      }
    }  // the commit runs without the page's time limit, so it cannot be cut short
    transaction.commit();
    return results;
  });
}

}  // namespace ostrelan::db
