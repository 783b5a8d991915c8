// The page's SQL through the command registry on a real file: what it may not do (reach the
// process, files outside the configuration folder, the schema and migration history, or the
// connection's own settings), that each refusal leaves the same connection as a fresh one would
// be, that what the interface needs still works, and the time limit on each statement, also when
// the program exits with one running.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <string>

#include "db_test_support.h"

namespace ostrelan::db::test {
namespace {

using namespace std::chrono_literals;

// Drives the page's "execute", "select" and "batch" commands through a SqlApp on a real
// configuration file and checks several things: the exact refusal texts, that the connection keeps
// the program's settings after each refusal, that ordinary catalog reads and schema edits still
// pass, and that the per-statement time limit stops a runaway query, also during exit. PageSqlTest
// loads and migrates the file in SetUp and limits the pool to one connection, so every check after
// a refusal runs on the connection that refused. kEndless is a recursive count with no stop
// condition, so it ends only when the limit or closing stops it.
const std::string kEndless = "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c) SELECT count(*) FROM c";

// Builds the full text the database layer reports for a denied statement: code 23, then the given
// reason.
std::string refused(const std::string& reason) {
  return "error returned from database: (code: 23) not authorized: " + reason;
}

class PageSqlTest : public ::testing::Test {
 protected:
  // Loading runs every migration and registers kDb; each test here relies on the full schema
  // already being there.
  void SetUp() override {
    Answer a = app.load();
    ASSERT_TRUE(a.ok) << a.value;
  }

  // What a fresh connection does: the write lands in the file, the settings are the program's,
  // and nothing temporary hides a table.
  void expect_like_a_fresh_connection(const std::string& uid) {
    // The insert succeeding shows the connection was not left read-only or holding a lock, and
    // value[0] of 1 is the changed-row count.
    Answer insert = app.execute("INSERT INTO projects (uid, name) VALUES ($1, 'P')", {uid});
    ASSERT_TRUE(insert.ok) << insert.value;
    EXPECT_EQ(insert.value[0], 1);
    // Reading the row back from the file itself shows the insert was committed to main.projects
    // and not caught by a temporary table or trigger.
    EXPECT_EQ(read_file(home.db_file(), "SELECT count(*) AS n FROM projects WHERE uid = '" + uid + "'"),
              Json::parse(R"([{"n":1}])"));
    EXPECT_EQ(app.rows("PRAGMA foreign_keys")[0]["foreign_keys"], 1);
    EXPECT_EQ(app.rows("PRAGMA busy_timeout")[0]["timeout"], 5000);
    EXPECT_EQ(app.rows("PRAGMA query_only")[0]["query_only"], 0);
    EXPECT_EQ(app.rows("PRAGMA journal_mode")[0]["journal_mode"], "wal");
    // Zero temporary objects: a temp table named projects, for example, would shadow the real one
    // in later calls.
    EXPECT_EQ(app.rows("SELECT count(*) AS n FROM sqlite_temp_master")[0]["n"], 0);
  }

  TempConfigHome home;
  // One connection, so each call after a refusal runs on the very connection that refused.
  SqlApp app{{{kDb, ostrelan_migrations()}}, PoolOptions{.max_connections = 1, .statement_limit = 500ms}};
};

TEST_F(PageSqlTest, RefusedStatementsSayWhyAndLeaveTheConnectionAsFresh) {
  const std::string outside = (home.root() / "outside.db").string();
  struct Case {
    std::string query;
    std::string error;
    // The VACUUM INTO case sets this because its expected batch text shows that batch statements
    // run inside a transaction, where VACUUM fails before reaching the refusal.
    std::string batch_error = "";  // when a batch refuses it otherwise
  };
  const std::string temporary = refused("temporary tables, views, indexes and triggers are not allowed");
  const std::string history = refused("the table _ostrelan_migrations cannot be changed");
  const Case cases[] = {
      // The process: a raw code address in, or one handed out; a library loaded.
      {"SELECT fts3_tokenizer('evil', x'4141414141414141')", refused("the function fts3_tokenizer is not allowed")},
      {"SELECT hex(fts3_tokenizer('simple'))", refused("the function fts3_tokenizer is not allowed")},
      {"SELECT load_extension('/nowhere/lib.so')", refused("the function load_extension is not allowed")},
      {"CREATE VIRTUAL TABLE temp.v USING fts3(tokenize=evil)", temporary},
      {"CREATE VIRTUAL TABLE v USING fts4(body)", refused("virtual tables are not allowed")},
      // Files outside the configuration folder.
      {"ATTACH '" + outside + "' AS f", refused("ATTACH, DETACH and VACUUM INTO are not allowed")},
      {"VACUUM INTO '" + outside + "'", refused("ATTACH, DETACH and VACUUM INTO are not allowed"),
       "error returned from database: (code: 1) cannot VACUUM from within a transaction"},
      {"DETACH main", refused("ATTACH, DETACH and VACUUM INTO are not allowed")},
      // The schema and the migration history the program loads by.
      {"PRAGMA writable_schema = ON", refused("PRAGMA writable_schema is not allowed")},
      {"UPDATE sqlite_master SET sql = 'CREATE TABLE settings(' WHERE name = 'settings'",
       "error returned from database: (code: 1) table sqlite_master may not be modified"},
      {"DELETE FROM sqlite_schema", "error returned from database: (code: 1) table sqlite_master may not be modified"},
      {"UPDATE _ostrelan_migrations SET checksum = x'00'", history},
      {"DELETE FROM _ostrelan_migrations WHERE version = 3", history},
      {"INSERT INTO _ostrelan_migrations (version, description, success, checksum, execution_time) "
       "VALUES (99, 'x', 1, x'00', 0)",
       history},
      {"DROP TABLE _ostrelan_migrations", history},
      {"ALTER TABLE _ostrelan_migrations RENAME TO gone", history},
      {"CREATE TRIGGER block BEFORE INSERT ON _ostrelan_migrations BEGIN SELECT RAISE(ABORT, 'no'); END", history},
      // State that would stay on a pooled connection and change later calls.
      {"CREATE TEMP TABLE projects (uid TEXT, name TEXT)", temporary},
      {"CREATE TABLE temp.projects (uid TEXT, name TEXT)", temporary},
      {"CREATE TEMP TRIGGER eat BEFORE INSERT ON projects BEGIN SELECT RAISE(IGNORE); END", temporary},
      {"CREATE TEMP VIEW v AS SELECT 1", temporary},
      {"PRAGMA query_only = ON", refused("PRAGMA query_only may only be read")},
      {"PRAGMA foreign_keys = OFF", refused("PRAGMA foreign_keys may only be read")},
      {"PRAGMA busy_timeout = 0", refused("PRAGMA busy_timeout may only be read")},
      {"PRAGMA journal_mode = OFF", refused("PRAGMA journal_mode may only be read")},
      {"PRAGMA main.locking_mode = EXCLUSIVE", refused("PRAGMA locking_mode may only be read")},
      {"PRAGMA schema_version = 1", refused("PRAGMA schema_version may only be read")},
      {"PRAGMA Temp_Store_Directory = '/tmp'", refused("PRAGMA temp_store_directory is not allowed")},
      {"PRAGMA case_sensitive_like = 1", refused("PRAGMA case_sensitive_like is not allowed")},
  };
  // n gives each fresh-connection check its own uid, so its count of 1 cannot be met by a row from
  // an earlier round.
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    // Both single-statement commands must refuse each query with the same text.
    for (const char* command : {"execute", "select"}) {
      Answer a = app.call(command, {{"db", kDb}, {"query", c.query}, {"values", Json::array()}});
      ASSERT_FALSE(a.ok) << a.value;
      EXPECT_EQ(a.error(), c.error);
    }
    // A valid insert comes before the refused statement, and the final count of uid 'batch' being
    // 0 shows the refusal rolled that insert back as well.
    Answer batch = app.call("batch", {{"db", kDb},
                                      {"statements", Json::array({{{"query",
                                                                    "INSERT INTO projects (uid, name) "
                                                                    "VALUES ('batch', 'B')"},
                                                                   {"values", Json::array()}},
                                                                  {{"query", c.query}, {"values", Json::array()}}})}});
    ASSERT_FALSE(batch.ok);
    EXPECT_EQ(batch.error(), c.batch_error.empty() ? c.error : c.batch_error);
    expect_like_a_fresh_connection("after-" + std::to_string(n++));
  }
  // Neither ATTACH nor VACUUM INTO created the file they name.
  EXPECT_FALSE(std::filesystem::exists(outside));
  EXPECT_EQ(read_file(home.db_file(), "SELECT count(*) AS n FROM projects WHERE uid = 'batch'"),
            Json::parse(R"([{"n":0}])"));
}

TEST_F(PageSqlTest, WhatTheInterfaceUsesStillWorks) {
  const char* allowed[] = {
      "PRAGMA journal_mode",
      "PRAGMA table_info(projects)",
      "PRAGMA main.index_list('requests')",
      "PRAGMA integrity_check",
      "PRAGMA foreign_key_check",
      "SELECT name FROM pragma_table_info('settings')",
      "SELECT name FROM sqlite_master WHERE type = 'table'",
      "SELECT version FROM _ostrelan_migrations",
      "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 1000) SELECT count(*) AS n FROM c",
      "CREATE TABLE scratch (x TEXT)",
      "CREATE INDEX scratch_x ON scratch (x)",
      "CREATE VIEW scratch_view AS SELECT x FROM scratch",
      "ALTER TABLE scratch RENAME TO scratch_away",
      "ALTER TABLE scratch_away RENAME TO scratch",
      "DROP VIEW scratch_view",
      "DROP TABLE scratch",
      "ANALYZE",
  };
  for (const char* query : allowed) {
    Answer a = app.execute(query);
    EXPECT_TRUE(a.ok) << query << " -> " << a.value;
  }
  expect_like_a_fresh_connection("afterwards");
}

TEST_F(PageSqlTest, TheSchemaAttackLeavesAFileThatLoads) {
  // Turning on writable_schema and rewriting the settings definition in one batch must fail as a
  // whole.
  Answer attack = app.call(
      "batch", {{"db", kDb},
                {"statements", Json::array({{{"query", "PRAGMA writable_schema = ON"}, {"values", Json::array()}},
                                            {{"query",
                                              "UPDATE sqlite_master SET sql = 'CREATE TABLE settings(' "
                                              "WHERE name = 'settings'"},
                                             {"values", Json::array()}}})}});
  EXPECT_FALSE(attack.ok);
  // The same two statements are sent singly with their answers ignored, then exit_hooks closes the
  // app; the checks below compare the file afterwards.
  app.execute("PRAGMA writable_schema = ON");
  app.execute("UPDATE sqlite_master SET sql = 'CREATE TABLE settings(' WHERE name = 'settings'");
  app.exit_hooks();

  // A new SqlApp must load the file through the migration check, still find the seeded theme value
  // and pass integrity_check, so neither statement changed the schema.
  SqlApp again;
  Answer load = again.load();
  ASSERT_TRUE(load.ok) << load.value;
  EXPECT_EQ(again.rows("SELECT value FROM settings WHERE key = 'theme'"), Json::parse(R"([{"value":"auto"}])"));
  EXPECT_EQ(read_file(home.db_file(), "PRAGMA integrity_check"), Json::parse(R"([{"integrity_check":"ok"}])"));
}

TEST_F(PageSqlTest, AStatementPastItsTimeLimitStopsAndGivesTheLockBack) {
  // The 0.5 s in this text comes from the fixture's statement_limit.
  const std::string past = "the statement ran longer than the 0.5 s limit and was stopped";
  Answer alone = app.select(kEndless);
  ASSERT_FALSE(alone.ok);
  EXPECT_EQ(alone.error(), past);

  // In a batch: the write before it is rolled back, and the write lock is free again.
  Answer batch = app.call(
      "batch",
      {{"db", kDb},
       {"statements",
        Json::array({{{"query", "INSERT INTO projects (uid, name) VALUES ('lost', 'L')"}, {"values", Json::array()}},
                     {{"query", kEndless}, {"values", Json::array()}}})}});
  ASSERT_FALSE(batch.ok);
  EXPECT_EQ(batch.error(), past);
  // A count of 0 shows the 'lost' insert was rolled back; SetUp adds no projects, so any row here
  // would be that one.
  EXPECT_EQ(read_file(home.db_file(), "SELECT count(*) AS n FROM projects"), Json::parse(R"([{"n":0}])"));
  // The insert in this check succeeding shows the write lock was given back after the stop.
  expect_like_a_fresh_connection("after-the-limit");
}

TEST(PageSqlExit, ClosingStopsAStatementThatWouldRunForAnHour) {
  TempConfigHome home;
  // A one-hour limit means only closing can stop kEndless within the test; the pool keeps its
  // default size here.
  SqlApp app{{{kDb, ostrelan_migrations()}}, PoolOptions{.statement_limit = std::chrono::hours(1)}};
  ASSERT_TRUE(app.load().ok);
  std::vector<std::future<Answer>> running;
  for (int i = 0; i < 4; ++i) {
    // Each callback owns its promise through a shared_ptr, so the promise lives until the answer
    // arrives, after the loop has moved on.
    auto promise = std::make_shared<std::promise<Answer>>();
    running.push_back(promise->get_future());
    app.call_async("select", {{"db", kDb}, {"query", kEndless}, {"values", Json::array()}},
                   [promise](Answer a) { promise->set_value(std::move(a)); });
  }
  // Closing while they run (or before they start) must not wait for them to end on their own.
  auto closing = std::async(std::launch::async, [&] { app.exit_hooks(); });
  ASSERT_EQ(closing.wait_for(60s), std::future_status::ready) << "the exit hook waited for the statements";
  for (auto& answer : running) {
    ASSERT_EQ(answer.wait_for(60s), std::future_status::ready);
    Answer a = answer.get();
    ASSERT_FALSE(a.ok);
    // A call already running is interrupted with the closing message; one that had not yet taken a
    // connection finds the pool closed.
    EXPECT_TRUE(a.error() == "the statement was stopped because the database is closing" ||
                a.error() == "attempted to acquire a connection on a closed pool")
        << a.error();
  }
}

}  // namespace
}  // namespace ostrelan::db::test
