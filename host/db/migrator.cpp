/*
 * Brings one connection's file up to date with a migration list. It first makes sure the history
 * table exists, then refuses the file if the history holds a failed entry or a version the list
 * lacks. Each up migration is then taken in ascending version: a recorded one only has its
 * checksum compared, and any other goes to apply_one.
 */
#include "db/migrator.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "db/checksum.h"
#include "db/db_error.h"
#include "db/error_text.h"
#include "db/statement.h"
#include "db/transaction.h"

namespace ostrelan::db {
namespace {

// Built once from the view so it can be joined into each statement's text; the page's rules guard
// the same name.
const std::string kTable(kMigrationHistoryTable);

void create_history_table(Connection& c) {
  c.execute_script("CREATE TABLE IF NOT EXISTS " + kTable + R"( (
  version BIGINT PRIMARY KEY,
  description TEXT NOT NULL,
  installed_on TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
  success BOOLEAN NOT NULL,
  checksum BLOB NOT NULL,
  execution_time BIGINT NOT NULL
);)");
}

// Reports the lowest version whose row has success = false.
std::optional<std::int64_t> first_failed_version(Connection& c) {
  Statement s = Statement::prepare(c.handle(),
                                   "SELECT version FROM " + kTable + " WHERE success = false ORDER BY version LIMIT 1");
  if (!s.step()) return std::nullopt;
  return sqlite3_column_int64(s.get(), 0);
}

// A NULL or empty blob gives an empty string, which never equals a SHA-384 digest.
std::string column_blob(const Statement& s, int column) {
  const void* data = sqlite3_column_blob(s.get(), column);
  int size = sqlite3_column_bytes(s.get(), column);
  return data ? std::string(static_cast<const char*>(data), static_cast<size_t>(size)) : std::string();
}

// version -> recorded checksum
std::map<std::int64_t, std::string> applied_migrations(Connection& c) {
  Statement s = Statement::prepare(c.handle(), "SELECT version, checksum FROM " + kTable + " ORDER BY version");
  std::map<std::int64_t, std::string> out;
  while (s.step()) out[sqlite3_column_int64(s.get(), 0)] = column_blob(s, 1);
  return out;
}

std::optional<std::string> recorded_checksum(Connection& c, std::int64_t version) {
  Statement s = Statement::prepare(c.handle(), "SELECT checksum FROM " + kTable + " WHERE version = ?1");
  s.bind(1, version);
  if (!s.step()) return std::nullopt;
  return column_blob(s, 0);
}

[[noreturn]] void fail_modified(std::int64_t version) { throw DbError(errors::migration_modified(version)); }

// One migration in its own transaction. Its write lock is taken before the history is read
// again, so another process applying the same list at the same moment is waited for (busy
// timeout) and its result accepted rather than applied twice.
void apply_one(Connection& c, const Migration& m, const std::string& checksum) {
  // Timing starts before the transaction, so waiting on another process's write lock counts toward
  // execution_time.
  const auto started = std::chrono::steady_clock::now();
  std::optional<std::string> applied_meanwhile;
  try {
    Transaction transaction(c, Transaction::Nested::allowed);
    applied_meanwhile = recorded_checksum(c, m.version);
    if (!applied_meanwhile) {
      c.execute_script(m.sql);
      {
        Statement insert = Statement::prepare(
            c.handle(), "INSERT INTO " + kTable +
                            " (version, description, success, checksum, execution_time) VALUES (?1, ?2, TRUE, ?3, -1)");
        insert.bind(1, m.version);
        insert.bind(2, m.description);
        insert.bind_blob(3, checksum);
        insert.step();
      }
      transaction.commit();
    }
  } catch (const DbError& e) {
    // Each DbError from the transaction, script or insert is rewrapped with the version;
    // fail_modified is thrown after the try so its text stays unwrapped.
    throw DbError(errors::while_executing_migration(m.version, e.what()));
  }
  if (applied_meanwhile) {
    if (*applied_meanwhile != checksum) fail_modified(m.version);
    return;
  }
  // Runs after commit, outside the try: if this update fails, its error is not rewrapped and the
  // committed row keeps -1.
  const auto elapsed = std::chrono::steady_clock::now() - started;
  Statement update = Statement::prepare(c.handle(), "UPDATE " + kTable + " SET execution_time = ?1 WHERE version = ?2");
  // Nanoseconds as a signed 64-bit count, e.g. 3.2 ms is stored as 3200000.
  update.bind(1, static_cast<std::int64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count()));
  update.bind(2, m.version);
  update.step();
}

}  // namespace

void apply_migrations(Connection& c, const std::vector<Migration>& migrations) {
  create_history_table(c);
  // A failed entry stops the load before any checksum is compared or any migration runs.
  if (auto failed = first_failed_version(c)) throw DbError(errors::migration_partially_applied(*failed, kTable));

  const auto applied = applied_migrations(c);
  // Every recorded version must appear in the list, up or down; history {1,2,9} against list 1..8
  // fails on 9.
  for (const auto& [version, checksum] : applied) {
    bool known =
        std::any_of(migrations.begin(), migrations.end(), [v = version](const Migration& m) { return m.version == v; });
    if (!known) throw DbError(errors::migration_missing(version));
  }

  // Pointers into `migrations`, valid for this call only; down migrations are left out.
  std::vector<const Migration*> ordered;
  for (const auto& m : migrations)
    if (m.up) ordered.push_back(&m);
  // Stable, so equal versions keep list order: with two entries for version 9, the first is
  // applied and the second finds that row in apply_one and must match its checksum.
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const Migration* a, const Migration* b) { return a->version < b->version; });

  for (const Migration* m : ordered) {
    // The digest covers the SQL byte for byte, so even a whitespace edit counts as modified.
    const std::string checksum = sha384(m->sql);
    // `applied` is the snapshot read above; a version missing from it is looked up again under the
    // write lock in apply_one.
    auto recorded = applied.find(m->version);
    if (recorded != applied.end()) {
      if (recorded->second != checksum) fail_modified(m->version);
      continue;
    }
    apply_one(c, *m, checksum);
  }
}

}  // namespace ostrelan::db
