// libFuzzer target: arbitrary SQL text run as the page runs it, on a real file, under the page's
// rules and a short time limit. Every input must end in rows or a DbError, and none may leave
// anything behind that a later call would meet: a file beside the database, a temporary object,
// or a changed connection setting. Such a leftover aborts the run.
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/json.h"
#include "db/connection.h"
#include "db/db_error.h"
#include "db/page_call.h"
#include "db/query.h"

namespace {

using ostrelan::Json;
using namespace ostrelan::db;

struct Sandbox {
  std::filesystem::path dir;
  Connection* connection = nullptr;
};

Sandbox& sandbox() {
  static Sandbox* s = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "ostrelan-fuzz-sql-XXXXXX").string();
    if (!mkdtemp(pattern.data())) abort();
    auto* box = new Sandbox{pattern};
    // Relative names in ATTACH or VACUUM INTO land here, where they can be seen.
    std::filesystem::current_path(box->dir);
    box->connection = new Connection(ConnectionOptions{box->dir / "f.db", true, true});
    Connection& c = *box->connection;
    c.execute_script("PRAGMA max_page_count = 4096; CREATE TABLE t (a, b); INSERT INTO t VALUES (1, 'x'), (2, 'y');");
    sqlite3_limit(c.handle(), SQLITE_LIMIT_LENGTH, 1 << 20);
    return box;
  }();
  return *s;
}

Json trusted(Connection& c, const char* query) { return select_query(c, query, Json::array()); }

void require(bool holds, const char* what, std::string_view input) {
  if (holds) return;
  std::fprintf(stderr, "left behind: %s\ninput: %.*s\n", what, static_cast<int>(input.size()), input.data());
  abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view query(reinterpret_cast<const char*>(data), size);
  Sandbox& box = sandbox();
  Connection& c = *box.connection;
  try {
    PageCall call(c, std::chrono::milliseconds(50));
    call.statement([&] { return select_query(c, query, Json::array()); });
  } catch (const DbError&) {
  }
  // The pool's check before the connection goes back.
  if (c.in_transaction()) c.execute_script("ROLLBACK");

  require(trusted(c, "SELECT count(*) AS n FROM sqlite_temp_master")[0]["n"] == 0, "a temporary object", query);
  require(trusted(c, "PRAGMA foreign_keys")[0]["foreign_keys"] == 1, "foreign keys off", query);
  require(trusted(c, "PRAGMA busy_timeout")[0]["timeout"] == 5000, "another busy timeout", query);
  require(trusted(c, "PRAGMA query_only")[0]["query_only"] == 0, "query_only on", query);
  require(trusted(c, "PRAGMA journal_mode")[0]["journal_mode"] == "wal", "another journal mode", query);
  for (const Json& database : trusted(c, "PRAGMA database_list"))
    require(database["name"] == "main" || database["name"] == "temp", "an attached database", query);
  require(trusted(c, "PRAGMA writable_schema")[0]["writable_schema"] == 0, "a writable schema", query);
  for (const auto& entry : std::filesystem::directory_iterator(box.dir)) {
    const std::string name = entry.path().filename().string();
    require(name == "f.db" || name == "f.db-wal" || name == "f.db-shm" || name == "f.db-journal", "a new file", query);
  }
  return 0;
}
