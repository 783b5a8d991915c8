// load, close and the registry: database strings, argument errors, not-loaded and closed-pool
// answers, overlapping loads, many concurrent writers, and the exit hook.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>

#include "db_test_support.h"

namespace ostrelan::db::test {
namespace {

// Each test gets its own temporary config home, so database files never carry over between tests.
class LifecycleTest : public ::testing::Test {
 protected:
  TempConfigHome home;
};

TEST_F(LifecycleTest, LoadTwiceAnswersTheStringAndMigratesOnce) {
  SqlApp app;
  for (int i = 0; i < 2; ++i) {
    Answer a = app.load();
    ASSERT_TRUE(a.ok) << a.value;
    EXPECT_EQ(a.value, kDb);
  }
  // A second load with the same string must not run the migrations again. The history count equals
  // the list size, and settings still holds 8 rows, not 16.
  EXPECT_EQ(app.rows("SELECT count(*) AS n FROM " + kHistory)[0]["n"], ostrelan_migrations().size());
  EXPECT_EQ(app.rows("SELECT count(*) AS n FROM settings")[0]["n"], 8);
}

TEST_F(LifecycleTest, DatabaseStringsOtherThanSqliteAreRefused) {
  SqlApp app;
  // Only the lowercase "sqlite:" prefix with a non-empty name is accepted, which is why "SQLITE:",
  // "sqlite3:" and a bare ":" name are refused.
  for (std::string db :
       {"postgres://localhost/ostrelan", "ostrelan.db", "SQLITE:ostrelan.db", "sqlite3:x.db", "", ":ostrelan.db"}) {
    SCOPED_TRACE(db);
    Answer a = app.load(db);
    ASSERT_FALSE(a.ok);
    EXPECT_EQ(a.error(), "invalid connection url: " + db);
  }
  // Refusal happens before any file is created at the default location.
  EXPECT_FALSE(std::filesystem::exists(home.app_dir() / "ostrelan.db"));
}

TEST_F(LifecycleTest, OtherFilesAndAbsolutePathsAreTheirOwnDatabases) {
  SqlApp app(kNoMigrations);
  // A relative name after the prefix lands in the app directory, while an absolute path is used as
  // it stands.
  const std::string absolute = "sqlite:" + (home.root() / "elsewhere.db").string();
  for (const std::string& db : {std::string("sqlite:second.db"), absolute}) {
    Answer a = app.load(db);
    ASSERT_TRUE(a.ok) << a.value;
    ASSERT_TRUE(app.execute("CREATE TABLE t (x)", Json::array(), db).ok);
  }
  EXPECT_TRUE(std::filesystem::exists(home.app_dir() / "second.db"));
  EXPECT_TRUE(std::filesystem::exists(home.root() / "elsewhere.db"));
  // Nothing was pending for them, so nothing else was created.
  EXPECT_EQ(read_file(home.app_dir() / "second.db", "SELECT name FROM sqlite_schema"),
            Json::parse(R"([{"name":"t"}])"));
}

TEST_F(LifecycleTest, ArgumentErrorsNameTheFirstBadArgumentInOrder) {
  SqlApp app;
  ASSERT_TRUE(app.load().ok);
  struct Case {
    const char* command;
    Json args;
    std::string error;
  };
  // Arguments are checked in the order db, query, values, and only the first bad one is reported.
  // For example, query 1 with values 5 names only query.
  const Case cases[] = {
      {"load", Json::object(), "invalid args `db` for command `load`: command load missing required key db"},
      {"load", {{"db", 5}}, "invalid args `db` for command `load`: invalid type: integer `5`, expected a string"},
      {"load", {{"db", nullptr}}, "invalid args `db` for command `load`: invalid type: null, expected a string"},
      {"execute",
       {{"query", "SELECT 1"}, {"values", Json::array()}},
       "invalid args `db` for command `execute`: command execute missing required key db"},
      {"execute",
       {{"db", kDb}, {"values", Json::array()}},
       "invalid args `query` for command `execute`: command execute missing required key query"},
      {"execute",
       {{"db", kDb}, {"query", 1}, {"values", 5}},
       "invalid args `query` for command `execute`: invalid type: integer `1`, expected a string"},
      {"execute",
       {{"db", kDb}, {"query", "SELECT 1"}},
       "invalid args `values` for command `execute`: command execute missing required key values"},
      {"execute",
       {{"db", kDb}, {"query", "SELECT 1"}, {"values", Json::object()}},
       "invalid args `values` for command `execute`: invalid type: map, expected a sequence"},
      {"select",
       {{"db", true}, {"query", "SELECT 1"}, {"values", Json::array()}},
       "invalid args `db` for command `select`: invalid type: boolean `true`, expected a string"},
      {"select",
       {{"db", kDb}, {"query", "SELECT 1"}, {"values", nullptr}},
       "invalid args `values` for command `select`: invalid type: null, expected a sequence"},
      {"select",
       {{"db", kDb}, {"query", "SELECT 1"}, {"values", "a"}},
       "invalid args `values` for command `select`: invalid type: string \"a\", expected a sequence"},
      {"close", {{"db", 5}}, "invalid args `db` for command `close`: invalid type: integer `5`, expected a string"},
      {"close",
       {{"db", Json::array()}},
       "invalid args `db` for command `close`: invalid type: sequence, expected a string"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.args.dump());
    Answer a = app.call(c.command, c.args);
    ASSERT_FALSE(a.ok);
    EXPECT_EQ(a.error(), c.error);
  }
  // None of them closed anything.
  EXPECT_TRUE(app.select("SELECT 1").ok);
}

TEST_F(LifecycleTest, StringsNeverLoadedAreNotLoaded) {
  SqlApp app;
  ASSERT_TRUE(app.load().ok);
  const std::string other = "sqlite:never.db";
  EXPECT_EQ(app.execute("SELECT 1", Json::array(), other).error(), "database sqlite:never.db not loaded");
  EXPECT_EQ(app.select("SELECT 1", Json::array(), other).error(), "database sqlite:never.db not loaded");
  // close on a string that was never loaded fails with the same message as execute and select.
  EXPECT_EQ(app.call("close", {{"db", other}}).error(), "database sqlite:never.db not loaded");
  // The loaded one stays open after the refused close.
  EXPECT_TRUE(app.select("SELECT 1").ok);
}

TEST_F(LifecycleTest, ClosedPoolsRefuseStatementsUntilTheNextLoad) {
  SqlApp app(kNoMigrations);
  ASSERT_TRUE(app.load("sqlite:a.db").ok);
  ASSERT_TRUE(app.load("sqlite:b.db").ok);
  const std::string closed = "attempted to acquire a connection on a closed pool";

  struct Close {
    Json args;
    std::vector<std::string> closed_dbs;
  };
  // A close with a db string closes only that pool. A close with no db, or with a null db, closes
  // all of them.
  const Close closes[] = {
      {{{"db", "sqlite:a.db"}}, {"sqlite:a.db"}},
      {Json::object(), {"sqlite:a.db", "sqlite:b.db"}},
      {{{"db", nullptr}}, {"sqlite:a.db", "sqlite:b.db"}},
  };
  for (const Close& c : closes) {
    SCOPED_TRACE(c.args.dump());
    Answer a = app.call("close", c.args);
    ASSERT_TRUE(a.ok) << a.value;
    EXPECT_EQ(a.value, true);
    // Closed pools refuse both select and execute with the closed-pool message, while open pools
    // answer both.
    for (const std::string db : {"sqlite:a.db", "sqlite:b.db"}) {
      bool is_closed = std::find(c.closed_dbs.begin(), c.closed_dbs.end(), db) != c.closed_dbs.end();
      Answer s = app.select("SELECT 1 AS x", Json::array(), db);
      Answer e = app.execute("SELECT 1", Json::array(), db);
      if (is_closed) {
        EXPECT_EQ(s.error(), closed) << db;
        EXPECT_EQ(e.error(), closed) << db;
      } else {
        EXPECT_TRUE(s.ok && e.ok) << db;
      }
    }
    // Closing a closed pool again is fine; a new load opens it again.
    EXPECT_TRUE(app.call("close", c.args).ok);
    // Both databases are reloaded after each round, so the next case again starts with both pools
    // open.
    for (const std::string db : {"sqlite:a.db", "sqlite:b.db"}) {
      ASSERT_TRUE(app.load(db).ok);
      EXPECT_EQ(app.rows("SELECT 1 AS x", Json::array(), db), Json::parse(R"([{"x":1}])"));
    }
  }
}

TEST_F(LifecycleTest, ExitHookClosesEveryConnection) {
  SqlApp app;
  ASSERT_TRUE(app.load().ok);
  ASSERT_TRUE(app.execute("INSERT INTO projects (uid, name) VALUES ('p', 'P')").ok);
  // The insert, under WAL journaling, leaves a -wal file beside the database.
  EXPECT_TRUE(std::filesystem::exists(home.app_dir() / "ostrelan.db-wal"));
  app.exit_hooks();
  // SQLite removes the write-ahead log when the last connection to the file closes.
  EXPECT_FALSE(std::filesystem::exists(home.app_dir() / "ostrelan.db-wal"));
  EXPECT_EQ(app.select("SELECT 1").error(), "attempted to acquire a connection on a closed pool");
  // The row is there through an outside connection, so closing the pools kept the committed data.
  EXPECT_EQ(read_file(home.db_file(), "SELECT uid FROM projects"), Json::parse(R"([{"uid":"p"}])"));
}

// Text replaced or deleted leaves no trace in the file's bytes once the program has ended: a
// value typed as plain text and then marked secret must not stay readable in free space.
TEST_F(LifecycleTest, ReplacedAndDeletedTextIsGoneFromTheFile) {
  // Distinctive strings that can be searched for in the raw file bytes.
  const std::string replaced = "replaced-value-4f1c", deleted = "deleted-value-9b2e";
  {
    // Written in one run, so the text is in the file itself, among other rows of its page.
    SqlApp app;
    ASSERT_TRUE(app.load().ok);
    ASSERT_TRUE(app.execute("INSERT INTO projects (uid, name) VALUES ('p', 'P')").ok);
    // Filler rows a and z surround e and f, so the marked values share a page with text that must
    // still be found.
    for (const auto& [id, variables] : std::vector<std::pair<std::string, std::string>>{
             {"a", std::string(60, 'a')},
             {"e", R"([{"key":"token","value":")" + replaced + R"(","enabled":true}])"},
             {"f", deleted + std::string(30, '-')},
             {"z", std::string(60, 'z')}}) {
      ASSERT_TRUE(app.execute("INSERT INTO environments (id, project_id, name, variables) VALUES ($1, 'p', 'E', $2)",
                              {id, variables})
                      .ok);
    }
  }
  {
    // Replaced and deleted in the next.
    SqlApp app;
    ASSERT_TRUE(app.load().ok);
    ASSERT_TRUE(app.execute("UPDATE environments SET variables = '[]' WHERE id = 'e'").ok);
    ASSERT_TRUE(app.execute("DELETE FROM environments WHERE id = 'f'").ok);
  }
  // Read only after both SqlApp scopes have ended and their destructors have run the exit hooks.
  std::ifstream file(home.db_file(), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_NE(bytes.find(std::string(60, 'z')), std::string::npos);  // the page is in the file
  // Finding either string would mean old bytes survived in the file after the update or the
  // delete.
  EXPECT_EQ(bytes.find(replaced), std::string::npos);
  EXPECT_EQ(bytes.find(deleted), std::string::npos);
}

// Two loads of one string overlap while a slow migration runs: neither answers before every
// migration is recorded and its data is all there.
TEST_F(LifecycleTest, OverlappingLoadsBothAnswerAfterTheMigrations) {
  // Three migrations. The second fills 300000 rows through a recursive query, which keeps the
  // first load busy long enough for the second load to overlap.
  SqlApp app({{kDb,
               {{1, "numbers", "CREATE TABLE numbers (n INTEGER);\n", true},
                {2, "fill",
                 "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 300000) "
                 "INSERT INTO numbers SELECT n FROM c;\n",
                 true},
                {3, "marker", "CREATE TABLE marker (x);\n", true}}}});
  std::mutex mutex;
  std::condition_variable done;
  std::vector<Answer> answers;
  std::vector<Json> seen;
  for (int i = 0; i < 2; ++i) {
    // Each callback runs on a worker thread and reads the file through its own connection at the
    // moment its answer arrives.
    app.call_async("load", {{"db", kDb}}, [&](Answer a) {
      // What a caller could see the moment this load answered, from outside the plugin.
      Json state;
      try {
        state = {read_file(home.db_file(), "SELECT count(*) AS n FROM " + kHistory)[0]["n"],
                 read_file(home.db_file(), "SELECT count(*) AS n FROM numbers")[0]["n"]};
      } catch (const std::exception& e) {
        // A read error, such as a missing table, is stored as text, so it shows up in the
        // expectation below instead of escaping the worker thread.
        state = e.what();
      }
      // The lock guards the vectors that both worker callbacks and the waiting test thread touch.
      std::lock_guard lock(mutex);
      answers.push_back(std::move(a));
      seen.push_back(std::move(state));
      done.notify_all();
    });
  }
  std::unique_lock lock(mutex);
  ASSERT_TRUE(done.wait_for(lock, std::chrono::seconds(120), [&] { return answers.size() == 2; }));
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_TRUE(answers[i].ok) << answers[i].value;
    EXPECT_EQ(answers[i].value, kDb);
    // Each load saw all three migrations recorded and all 300000 rows, so neither load answered
    // early.
    EXPECT_EQ(seen[i], Json::array({3, 300000}));
  }
}

TEST_F(LifecycleTest, HundredConcurrentWritesAllLand) {
  SqlApp app;
  ASSERT_TRUE(app.load().ok);
  // Inserts the project row 'p' that every request below names.
  ASSERT_TRUE(app.execute("INSERT INTO projects (uid, name) VALUES ('p', 'P')").ok);
  constexpr int kWrites = 100;
  std::mutex mutex;
  std::condition_variable done;
  std::vector<Answer> answers;
  for (int i = 0; i < kWrites; ++i) {
    // All 100 inserts are dispatched before any is awaited, so they compete for the pool's
    // connections and threads.
    app.call_async(
        "execute",
        {{"db", kDb},
         {"query", "INSERT INTO requests (id, project_id, name, method, url) VALUES ($1, $2, $3, 'GET', $4)"},
         {"values", {"r" + std::to_string(i), "p", "request " + std::to_string(i), "http://127.0.0.1/"}}},
        [&](Answer a) {
          std::lock_guard lock(mutex);
          answers.push_back(std::move(a));
          done.notify_all();
        });
  }
  {
    std::unique_lock lock(mutex);
    ASSERT_TRUE(done.wait_for(lock, std::chrono::seconds(120), [&] { return answers.size() == kWrites; }));
  }
  for (const Answer& a : answers) {
    ASSERT_TRUE(a.ok) << a.value;
    // For each single-row insert, the first element of the answer is 1.
    EXPECT_EQ(a.value[0], 1);
  }
  std::set<std::string> ids;
  // The set removes duplicates, so a size of 100 plus a check on each id shows every distinct row
  // was stored.
  for (const auto& row : app.rows("SELECT id FROM requests")) ids.insert(row["id"].get<std::string>());
  ASSERT_EQ(ids.size(), static_cast<size_t>(kWrites));
  for (int i = 0; i < kWrites; ++i) EXPECT_TRUE(ids.count("r" + std::to_string(i))) << i;
  // And they are in the file, not only in some connection's view.
  app.exit_hooks();
  // Counted through an outside connection after the exit hooks have closed every pool.
  EXPECT_EQ(read_file(home.db_file(), "SELECT count(*) AS n FROM requests")[0]["n"], kWrites);
}

}  // namespace
}  // namespace ostrelan::db::test
