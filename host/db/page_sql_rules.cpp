#include "db/page_sql_rules.h"

#include <sqlite3.h>

#include <array>
#include <string_view>

#include "core/ascii.h"
#include "db/migrator.h"

namespace ostrelan::db {
namespace {

// Pragmas that only report. Each may be read; none may be set from the page.
constexpr std::array<std::string_view, 30> kReadablePragmas = {
    "application_id",  "auto_vacuum",   "automatic_index", "busy_timeout",       "cache_size",   "collation_list",
    "compile_options", "data_version",  "database_list",   "defer_foreign_keys", "encoding",     "foreign_keys",
    "freelist_count",  "function_list", "journal_mode",    "journal_size_limit", "locking_mode", "max_page_count",
    "module_list",     "page_count",    "page_size",       "pragma_list",        "query_only",   "recursive_triggers",
    "schema_version",  "secure_delete", "synchronous",     "temp_store",         "user_version", "wal_autocheckpoint",
};

// Pragmas whose argument names what to look at (a table, an index, a row limit), not a setting.
constexpr std::array<std::string_view, 10> kInspectingPragmas = {
    "foreign_key_check", "foreign_key_list", "index_info", "index_list", "index_xinfo",
    "integrity_check",   "quick_check",      "table_info", "table_list", "table_xinfo",
};

// Functions that reach past the database: fts3_tokenizer hands out and takes raw code addresses,
// load_extension loads a library into the process.
constexpr std::array<std::string_view, 2> kRefusedFunctions = {"fts3_tokenizer", "load_extension"};

template <std::size_t N>
bool listed(const std::array<std::string_view, N>& list, std::string_view name) {
  for (std::string_view item : list)
    if (item == name) return true;
  return false;
}

std::string_view text(const char* s) { return s ? std::string_view(s) : std::string_view(); }

bool is_history_table(std::string_view table) { return equals_ignoring_ascii_case(table, kMigrationHistoryTable); }

std::optional<std::string> pragma_refusal(std::string_view name_as_written, const char* argument) {
  const std::string name = to_ascii_lower(name_as_written);
  if (listed(kInspectingPragmas, name)) return std::nullopt;
  if (listed(kReadablePragmas, name)) {
    if (!argument) return std::nullopt;
    return "PRAGMA " + name + " may only be read";
  }
  return "PRAGMA " + name + " is not allowed";
}

}  // namespace

std::optional<std::string> page_refusal(const SqlAction& action) {
  const bool in_temp = equals_ignoring_ascii_case(text(action.database), "temp");
  switch (action.code) {
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
      // VACUUM INTO writes its copy by attaching the target file, so it ends here too.
      return std::string("ATTACH, DETACH and VACUUM INTO are not allowed");
    case SQLITE_PRAGMA:
      return pragma_refusal(text(action.detail1), action.detail2);
    case SQLITE_FUNCTION:
      if (listed(kRefusedFunctions, to_ascii_lower(text(action.detail2))))
        return "the function " + to_ascii_lower(text(action.detail2)) + " is not allowed";
      return std::nullopt;
    case SQLITE_CREATE_TEMP_INDEX:
    case SQLITE_CREATE_TEMP_TABLE:
    case SQLITE_CREATE_TEMP_TRIGGER:
    case SQLITE_CREATE_TEMP_VIEW:
      return std::string("temporary tables, views, indexes and triggers are not allowed");
    case SQLITE_CREATE_VTABLE:
      if (in_temp) return std::string("temporary tables, views, indexes and triggers are not allowed");
      return std::string("virtual tables are not allowed");
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_INDEX:
    case SQLITE_CREATE_VIEW:
    case SQLITE_CREATE_TRIGGER:
      if (in_temp) return std::string("temporary tables, views, indexes and triggers are not allowed");
      // A trigger on the history could make every later migration fail, and the program with it.
      if (action.code == SQLITE_CREATE_TRIGGER && is_history_table(text(action.detail2)))
        return "the table " + std::string(kMigrationHistoryTable) + " cannot be changed";
      return std::nullopt;
    // The schema tables themselves need no rule here: SQLite refuses to write them unless
    // writable_schema is on, and neither defensive mode nor the pragma rules let it be turned on.
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
    case SQLITE_DROP_TABLE:
      if (is_history_table(text(action.detail1)))
        return "the table " + std::string(kMigrationHistoryTable) + " cannot be changed";
      return std::nullopt;
    case SQLITE_ALTER_TABLE:  // details: database, table
      if (is_history_table(text(action.detail2)))
        return "the table " + std::string(kMigrationHistoryTable) + " cannot be changed";
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

}  // namespace ostrelan::db
