// libFuzzer target: arbitrary query text and JSON values through placeholder binding, the
// one-statement check and row conversion. Every input must end in rows or a DbError.
// Input: the query, a NUL byte, then the values as JSON (anything else becomes one string value).
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/json.h"
#include "core/untrusted_json.h"
#include "db/connection.h"
#include "db/db_error.h"
#include "db/query.h"

namespace {

using ostrelan::Json;
using namespace ostrelan::db;

// Only reading and computing: no ATTACH, VACUUM INTO or PRAGMA can reach the file system.
int read_only(void*, int action, const char*, const char*, const char*, const char*) {
  switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_FUNCTION:
    case SQLITE_RECURSIVE:
      return SQLITE_OK;
    default:
      return SQLITE_DENY;
  }
}

// Bounds the work of one input (recursive queries, huge joins).
int budget(void* counter) { return ++*static_cast<int*>(counter) > 2000; }

Connection& connection() {
  static Connection* c = [] {
    auto* conn = new Connection(ConnectionOptions{":memory:", true, false});
    sqlite3_set_authorizer(conn->handle(), read_only, nullptr);
    sqlite3_limit(conn->handle(), SQLITE_LIMIT_LENGTH, 1 << 20);
    return conn;
  }();
  return *c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string_view query = input.substr(0, input.find('\0'));
  Json values = Json::array();
  if (query.size() < input.size()) {
    std::string_view rest = input.substr(query.size() + 1);
    // Parsed as the bridge parses a page's call, nesting limited.
    ostrelan::UntrustedJson parsed = ostrelan::parse_untrusted_json(rest);
    if (parsed.outcome != ostrelan::UntrustedJson::Outcome::parsed)
      values.push_back(std::string(rest));
    else if (parsed.value.is_array())
      values = std::move(parsed.value);
    else
      values.push_back(std::move(parsed.value));
  }

  Connection& c = connection();
  int steps = 0;
  sqlite3_progress_handler(c.handle(), 1000, budget, &steps);
  try {
    Json rows = select_query(c, query, values);
    // Whatever came back must be printable as JSON.
    (void)rows.dump();
  } catch (const DbError&) {
  }
  steps = 0;
  try {
    execute_query(c, query, values);
  } catch (const DbError&) {
  }
  sqlite3_progress_handler(c.handle(), 0, nullptr, nullptr);
  return 0;
}
