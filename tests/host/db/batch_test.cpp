// batch through the command registry on a real database file: every statement commits together
// or none does, a failing statement answers its own error as execute would, statements that
// would end the transaction early are refused, argument errors, and a process killed half way
// through a batch leaves nothing of it in the file.
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>

#include <cstdlib>

#include "db_test_support.h"
#include "manifest/capabilities.h"

namespace ostrelan::db::test {
namespace {

Json stmt(const std::string& query, Json values = Json::array()) {
  return {{"query", query}, {"values", std::move(values)}};
}

const std::string kInsertProject = "INSERT INTO projects (uid, name) VALUES ($1, $2)";
const std::string kInsertRequest =
    "INSERT INTO requests (id, project_id, name, method, url) VALUES ($1, $2, 'R', 'GET', '')";

class BatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Answer a = app.load();
    ASSERT_TRUE(a.ok) << a.value;
  }
  Answer batch(Json statements, const std::string& db = kDb) {
    return app.call("batch", {{"db", db}, {"statements", std::move(statements)}});
  }
  Json projects() { return read_file(home.db_file(), "SELECT uid FROM projects ORDER BY uid"); }

  TempConfigHome home;
  // One connection, so every call after a batch runs on the very connection the batch used.
  SqlApp app{{{kDb, ostrelan_migrations()}}, PoolOptions{.max_connections = 1}};
};

TEST_F(BatchTest, CommitsEveryStatementAndAnswersWhatEachChanged) {
  ASSERT_TRUE(app.execute(kInsertProject, {"old", "Old"}).ok);
  Answer a = batch({stmt(kInsertProject, {"p", "P"}),
                    // Sees the uncommitted project above: the foreign key holds inside the batch.
                    stmt(kInsertRequest, {"r1", "p"}), stmt(kInsertRequest, {"r2", "p"}),
                    stmt("UPDATE requests SET url = 'u' WHERE project_id = $1", {"p"}),
                    stmt("DELETE FROM projects WHERE uid = $1", {"old"}), stmt("SELECT 1")});
  ASSERT_TRUE(a.ok) << a.value;
  // Row ids: projects 1 (old), 2 (p); requests 1 and 2. A statement that inserts nothing keeps the
  // connection's last id, as execute does.
  EXPECT_EQ(a.value, Json::parse("[[1, 2], [1, 1], [1, 2], [2, 2], [1, 2], [0, 2]]"));
  EXPECT_EQ(projects(), Json::parse(R"([{"uid":"p"}])"));
  EXPECT_EQ(read_file(home.db_file(), "SELECT id, url FROM requests ORDER BY id"),
            Json::parse(R"([{"id":"r1","url":"u"},{"id":"r2","url":"u"}])"));
}

TEST_F(BatchTest, AFailingStatementRollsBackTheWholeBatchWithExecutesError) {
  ASSERT_TRUE(app.execute(kInsertProject, {"taken", "Taken"}).ok);
  const std::string failing[] = {
      "INSERT INTO projects (uid, name) VALUES ('taken', 'Again')",                                       // UNIQUE
      "INSERT INTO requests (id, project_id, name, method, url) VALUES ('x', 'nobody', 'R', 'GET', '')",  // FK
      "INSERT INTO projects (uid) VALUES ('no-name')",                                                    // NOT NULL
      "SELEC 1",                                                                                          // syntax
      "SELECT $name",                                                                                     // binding
      "SELECT 1; SELECT 2",  // two statements
  };
  for (const std::string& query : failing) {
    SCOPED_TRACE(query);
    Answer alone = app.execute(query);
    ASSERT_FALSE(alone.ok);
    Answer a = batch({stmt(kInsertProject, {"a", "A"}), stmt(kInsertRequest, {"ra", "a"}),
                      stmt("UPDATE projects SET name = 'changed'"), stmt(query), stmt(kInsertProject, {"z", "Z"})});
    ASSERT_FALSE(a.ok);
    EXPECT_EQ(a.error(), alone.error());
    EXPECT_EQ(projects(), Json::parse(R"([{"uid":"taken"}])"));
    EXPECT_EQ(read_file(home.db_file(), "SELECT name FROM projects"), Json::parse(R"([{"name":"Taken"}])"));
    EXPECT_EQ(read_file(home.db_file(), "SELECT count(*) AS n FROM requests"), Json::parse(R"([{"n":0}])"));
  }
  // The connection came back in auto-commit mode: a plain insert commits on its own.
  ASSERT_TRUE(app.execute(kInsertProject, {"after", "After"}).ok);
  EXPECT_EQ(projects(), Json::parse(R"([{"uid":"after"},{"uid":"taken"}])"));
}

TEST_F(BatchTest, StatementsThatWouldEndTheTransactionEarlyAreRefused) {
  for (const char* control : {"COMMIT", "END", "ROLLBACK", "BEGIN"}) {
    SCOPED_TRACE(control);
    Answer a = batch({stmt(kInsertProject, {"a", "A"}), stmt(control), stmt(kInsertProject, {"b", "B"})});
    ASSERT_FALSE(a.ok);
    EXPECT_EQ(a.error(), "error returned from database: (code: 23) not authorized");
    EXPECT_EQ(projects(), Json::array());
  }
  // Savepoints nest inside the batch's transaction and commit nothing by themselves.
  Answer a = batch({stmt("SAVEPOINT s"), stmt(kInsertProject, {"a", "A"}), stmt("ROLLBACK TO s"),
                    stmt(kInsertProject, {"b", "B"}), stmt("RELEASE s")});
  ASSERT_TRUE(a.ok) << a.value;
  EXPECT_EQ(projects(), Json::parse(R"([{"uid":"b"}])"));
  // Outside a batch the same connection takes transaction statements again.
  EXPECT_TRUE(app.execute("BEGIN").ok);
}

TEST_F(BatchTest, AnEmptyBatchAnswersAnEmptyListAndAnUnknownDatabaseIsNotLoaded) {
  Answer empty = batch(Json::array());
  ASSERT_TRUE(empty.ok) << empty.value;
  EXPECT_EQ(empty.value, Json::array());
  EXPECT_EQ(batch({stmt("SELECT 1")}, "sqlite:never.db").error(), "database sqlite:never.db not loaded");
  ASSERT_TRUE(app.call("close", Json::object()).ok);
  EXPECT_EQ(batch({stmt("SELECT 1")}).error(), "attempted to acquire a connection on a closed pool");
}

TEST_F(BatchTest, ArgumentErrorsNameTheFirstBadArgumentAndRunNothing) {
  const Json insert = stmt(kInsertProject, {"a", "A"});
  struct Case {
    Json args;
    std::string error;
  };
  const Case cases[] = {
      {{{"statements", Json::array()}}, "invalid args `db` for command `batch`: command batch missing required key db"},
      {{{"db", 5}, {"statements", 5}},
       "invalid args `db` for command `batch`: invalid type: integer `5`, expected a string"},
      {{{"db", kDb}}, "invalid args `statements` for command `batch`: command batch missing required key statements"},
      {{{"db", kDb}, {"statements", Json::object()}},
       "invalid args `statements` for command `batch`: invalid type: map, expected a sequence"},
      {{{"db", kDb}, {"statements", nullptr}},
       "invalid args `statements` for command `batch`: invalid type: null, expected a sequence"},
      {{{"db", kDb}, {"statements", {insert, "SELECT 1"}}},
       "invalid args `statements` for command `batch`: statement 1: invalid type: string \"SELECT 1\", expected a map"},
      {{{"db", kDb}, {"statements", {insert, {{"values", Json::array()}}}}},
       "invalid args `statements` for command `batch`: statement 1: missing field `query`"},
      {{{"db", kDb}, {"statements", {{{"query", "SELECT 1"}}}}},
       "invalid args `statements` for command `batch`: statement 0: missing field `values`"},
      {{{"db", kDb}, {"statements", {insert, stmt("SELECT 1"), {{"query", 7}, {"values", Json::array()}}}}},
       "invalid args `statements` for command `batch`: statement 2: field `query`: invalid type: integer `7`, expected "
       "a "
       "string"},
      {{{"db", kDb}, {"statements", {{{"query", "SELECT 1"}, {"values", {{"a", 1}}}}}}},
       "invalid args `statements` for command `batch`: statement 0: field `values`: invalid type: map, expected a "
       "sequence"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.dump());
    Answer a = app.call("batch", c.args);
    ASSERT_FALSE(a.ok);
    EXPECT_EQ(a.error(), c.error);
  }
  EXPECT_EQ(projects(), Json::array());
}

TEST(BatchGrant, TheMainWindowsOwnPagesMayCallBatchAndNoOneElse) {
  EXPECT_TRUE(manifest::is_command_allowed("plugin:sql|batch", "main", "ostrelan://localhost/index.html"));
  EXPECT_FALSE(
      manifest::is_command_allowed("plugin:sql|batch", "splashscreen", "ostrelan://localhost/splashscreen.html"));
  EXPECT_FALSE(manifest::is_command_allowed("plugin:sql|batch", "main", "https://example.com/"));
}

// A SQL function that kills the process where it is called, so the kill lands between two
// statements of a batch at a known point. Registered on every connection of the child only.
void crash_now(sqlite3_context*, int, sqlite3_value**) { raise(SIGKILL); }

int register_crash_now(sqlite3* db, char**, const sqlite3_api_routines*) {
  return sqlite3_create_function(db, "crash_now", 0, SQLITE_UTF8, nullptr, crash_now, nullptr, nullptr);
}

TEST(BatchDeathTest, AProcessKilledHalfWayThroughABatchLeavesNothingOfIt) {
  TempConfigHome home;
  EXPECT_EXIT(
      {
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(register_crash_now));
        SqlApp app;
        if (!app.load().ok || !app.execute(kInsertProject, {"kept", "Kept"}).ok) std::_Exit(1);
        app.call("batch", {{"db", kDb},
                           {"statements",
                            {stmt(kInsertProject, {"p", "P"}), stmt(kInsertRequest, {"r", "p"}),
                             stmt("UPDATE projects SET name = 'changed'"), stmt("SELECT crash_now()"),
                             stmt(kInsertProject, {"q", "Q"})}}});
        std::_Exit(2);
      },
      ::testing::KilledBySignal(SIGKILL), "");

  // The file is whole, holds what was committed before, and nothing of the batch.
  EXPECT_EQ(read_file(home.db_file(), "PRAGMA integrity_check"), Json::parse(R"([{"integrity_check":"ok"}])"));
  EXPECT_EQ(read_file(home.db_file(), "SELECT uid, name FROM projects"),
            Json::parse(R"([{"uid":"kept","name":"Kept"}])"));
  EXPECT_EQ(read_file(home.db_file(), "SELECT count(*) AS n FROM requests"), Json::parse(R"([{"n":0}])"));
  // And the next start writes to it as usual.
  SqlApp app;
  ASSERT_TRUE(app.load().ok);
  Answer a = app.call("batch", {{"db", kDb}, {"statements", {stmt(kInsertProject, {"p", "P"})}}});
  EXPECT_TRUE(a.ok) << a.value;
}

}  // namespace
}  // namespace ostrelan::db::test
