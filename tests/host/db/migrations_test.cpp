// Schema migrations: the exact texts, first and later starts, and the refusals for a history
// that does not match the list (failed, missing, modified), each leaving the file untouched.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "db/checksum.h"
#include "db/migration.h"
#include "db_test_support.h"

namespace ostrelan::db::test {
namespace {

const Json kTableNames = {"collections",       "environments",   "history_bodies", "history_entries",
                          "project_variables", "projects",       "request_auth",   "request_body",
                          "request_headers",   "request_params", "requests",       "settings"};

Json user_tables(SqlApp& app) {
  Json out = Json::array();
  for (const auto& row : app.rows("SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE '\\_%' "
                                  "ESCAPE '\\' AND name NOT LIKE 'sqlite%' ORDER BY name"))
    out.push_back(row["name"]);
  return out;
}

// Every version of the list, as the history rows of a file that applied them all.
Json all_versions() {
  Json out = Json::array();
  for (const auto& m : ostrelan_migrations()) out.push_back({{"version", m.version}});
  return out;
}

TEST(MigrationTexts, SizesAndDigestsAreFixed) {
  struct Expected {
    std::int64_t version;
    const char* description;
    size_t bytes;
    const char* sha384;
  };
  const Expected expected[] = {
      {1, "create_projects_table", 196,
       "d228c2d143c16c9ca9ca4c8b9f424149bac5c23c372586300a36ec62d976bd145b91ee948efbf04514ae0222e5619350"},
      {2, "create_core_tables", 2237,
       "ef0f9a4ea37e11848ef87712ef597c90695182b8cef74c3f7e1c464b89ea7e61091d0998ee5f1bea9790db2291bd966f"},
      {3, "create_settings_table", 774,
       "035740a7d5899f916ad338a9941c153b24d05c3c884a341f1ea2f43205e25f4cdbce1f27df83539ddc18b2a0312adb33"},
      {4, "create_project_variables_table", 385,
       "f80e4b5f6082e4cde4a7da38676c1940c1918bb146a64695f20ac1feddafab7220a96342a4cdbffb0fcb8d893fd62471"},
      {5, "add_tree_order", 402,
       "5e3da0b10c9d6efca33606d8386b65f5ddffaa540be09fab4ce7b0feaaff15c6903063b55b723f1b09db04f792ba39b6"},
      {6, "add_folder_settings", 355,
       "6eb068516fd5cb4cf5df6957bc0ac44c3599c894e73d2bcb0908e9f8dcd26bab03f1ea25f39a3a51a94be9db1dd8ce40"},
      {7, "add_history_and_request_settings", 1317,
       "5c0473571a2e346e22f6e0c4182c68937f7968bb926b7bc83b620ed4e89878e3fe48e29d38559ab0e1fdd0e023416f16"},
      {8, "add_response_filter", 54,
       "656a99bfad1d527da89fc992d1725d2c19c4784281535f4c45c6c9c6de7f7473ee3debe9b4720266bf2179a2866ad442"},
  };
  auto migrations = ostrelan_migrations();
  ASSERT_EQ(migrations.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].description);
    EXPECT_EQ(migrations[i].version, expected[i].version);
    EXPECT_EQ(migrations[i].description, expected[i].description);
    EXPECT_TRUE(migrations[i].up);
    EXPECT_EQ(migrations[i].sql.size(), expected[i].bytes);
    EXPECT_EQ(hex(sha384(migrations[i].sql)), expected[i].sha384);
  }
}

class MigrationTest : public ::testing::Test {
 protected:
  // The file a build of only the first `migrations` migrations made, with `rows` written into it.
  void make_older_file(std::size_t migrations, const std::vector<std::pair<std::string, Json>>& rows) {
    auto before = ostrelan_migrations();
    before.resize(migrations);
    SqlApp app({{kDb, before}});
    ASSERT_TRUE(app.load().ok);
    for (const auto& [sql, values] : rows) {
      Answer a = app.execute(sql, values);
      ASSERT_TRUE(a.ok) << sql << " -> " << a.value;
    }
  }

  TempConfigHome home;
};

TEST_F(MigrationTest, FirstStartCreatesDirectoryFileSchemaAndSeedRows) {
  ASSERT_FALSE(std::filesystem::exists(home.config_home()));
  SqlApp app;
  Answer a = app.load();
  ASSERT_TRUE(a.ok) << a.value;
  EXPECT_EQ(a.value, kDb);
  EXPECT_TRUE(std::filesystem::is_regular_file(home.db_file()));

  Json history = app.rows("SELECT version, description, success, hex(checksum) AS checksum, execution_time FROM " +
                          kHistory + " ORDER BY version");
  auto migrations = ostrelan_migrations();
  ASSERT_EQ(history.size(), migrations.size());
  for (size_t i = 0; i < migrations.size(); ++i) {
    EXPECT_EQ(history[i]["version"], migrations[i].version);
    EXPECT_EQ(history[i]["description"], migrations[i].description);
    EXPECT_EQ(history[i]["success"], 1);
    std::string upper = hex(sha384(migrations[i].sql));
    for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(history[i]["checksum"], upper);
    EXPECT_GE(history[i]["execution_time"].get<std::int64_t>(), 0);  // -1 only until the migration is timed
  }
  EXPECT_EQ(user_tables(app), kTableNames);
  EXPECT_EQ(app.rows("SELECT key, value FROM settings ORDER BY rowid"),
            Json::parse(R"([{"key":"theme","value":"auto"},{"key":"language","value":"en"},
              {"key":"editor_font_size","value":"14"},{"key":"word_wrap","value":"true"},
              {"key":"ssl_verification","value":"true"},{"key":"request_timeout","value":"30000"},
              {"key":"follow_redirects","value":"true"},{"key":"telemetry","value":"false"}])"));
  // A file this process created is in write-ahead-log mode, and every connection enforces
  // foreign keys with a 5 s busy timeout.
  EXPECT_EQ(app.rows("PRAGMA journal_mode")[0]["journal_mode"], "wal");
  EXPECT_EQ(app.rows("PRAGMA foreign_keys")[0]["foreign_keys"], 1);
  EXPECT_EQ(app.rows("PRAGMA busy_timeout")[0]["timeout"], 5000);
}

TEST_F(MigrationTest, LaterStartsApplyNothingAndKeepTheUsersSettings) {
  {
    SqlApp app;
    ASSERT_TRUE(app.load().ok);
    ASSERT_TRUE(app.execute("UPDATE settings SET value = $1 WHERE key = $2", {"dark", "theme"}).ok);
  }
  write_file(home.db_file(), "UPDATE " + kHistory + " SET installed_on = '2000-01-01 00:00:00'");
  for (int start = 2; start <= 3; ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    SqlApp app;
    Answer a = app.load();
    ASSERT_TRUE(a.ok) << a.value;
    Json history = app.rows("SELECT version, installed_on FROM " + kHistory + " ORDER BY version");
    ASSERT_EQ(history.size(), ostrelan_migrations().size());
    for (const auto& row : history) EXPECT_EQ(row["installed_on"], "2000-01-01 00:00:00");
    EXPECT_EQ(app.rows("SELECT value FROM settings WHERE key = 'theme'"), Json::parse(R"([{"value":"dark"}])"));
    EXPECT_EQ(app.rows("SELECT count(*) AS n FROM settings")[0]["n"], 8);
  }
}

TEST_F(MigrationTest, ExistingFileKeepsItsJournalMode) {
  std::filesystem::create_directories(home.app_dir());
  std::ofstream(home.db_file()).close();  // an empty file is a valid, empty database
  SqlApp app;
  ASSERT_TRUE(app.load().ok);
  EXPECT_EQ(app.rows("PRAGMA journal_mode")[0]["journal_mode"], "delete");
  EXPECT_EQ(app.rows("SELECT count(*) AS n FROM settings")[0]["n"], 8);
}

// Starts the file with every migration, then lets `tamper` change the history through a
// plugin that has no migrations of its own; the next start must fail with `error` and leave
// the file as tampered.
struct HistoryCase {
  const char* name;
  std::vector<std::string> tamper;
  std::string error;
};

class HistoryMismatchTest : public MigrationTest, public ::testing::WithParamInterface<HistoryCase> {};

TEST_P(HistoryMismatchTest, LoadFailsAndTouchesNoTable) {
  const HistoryCase& c = GetParam();
  {
    SqlApp app;
    ASSERT_TRUE(app.load().ok);
  }
  // Version 3 unrecorded and its table gone: a start that wrongly went on would recreate it. The
  // page may not edit the history, so the file is changed from outside, as another program would.
  write_file(home.db_file(), "DELETE FROM " + kHistory + " WHERE version = 3; DROP TABLE settings;");
  for (const std::string& sql : c.tamper) write_file(home.db_file(), sql);
  Json before = read_file(home.db_file(), "SELECT version, success, hex(checksum) AS c FROM " + kHistory);
  SqlApp app;
  Answer a = app.load();
  ASSERT_FALSE(a.ok);
  EXPECT_EQ(a.error(), c.error);
  EXPECT_EQ(read_file(home.db_file(), "SELECT count(*) AS n FROM sqlite_schema WHERE name = 'settings'")[0]["n"], 0);
  EXPECT_EQ(read_file(home.db_file(), "SELECT version, success, hex(checksum) AS c FROM " + kHistory), before);
  // A failed load registers nothing.
  EXPECT_EQ(app.select("SELECT 1").error(), "database " + kDb + " not loaded");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HistoryMismatchTest,
    ::testing::Values(
        HistoryCase{"ModifiedVersion2",
                    {"UPDATE " + kHistory + " SET checksum = x'00' WHERE version = 2"},
                    "migration 2 was previously applied but has been modified"},
        // The missing version is reported before any checksum is compared.
        HistoryCase{"MissingLaterVersion",
                    {"INSERT INTO " + kHistory +
                         " (version, description, success, checksum, execution_time) VALUES (99, 'later', 1, x'00', 1)",
                     "UPDATE " + kHistory + " SET checksum = x'00' WHERE version = 2"},
                    "migration 99 was previously applied but is missing in the resolved migrations"},
        HistoryCase{"PartiallyAppliedVersion2",
                    {"UPDATE " + kHistory + " SET success = 0 WHERE version = 2"},
                    "migration 2 is partially applied; fix it and remove its row from the _ostrelan_migrations table"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MigrationTest, FailedMigrationRollsBackIsReportedAndIsNotRetriedInTheSameProcess) {
  const std::map<std::string, std::vector<Migration>> lists = {
      {kDb,
       {{1, "first", "CREATE TABLE first_table (x TEXT);\n", true},
        {2, "broken", "CREATE TABLE half_done (y TEXT);\nINSERT INTO nowhere VALUES (1);\n", true},
        {3, "never", "CREATE TABLE never_made (z TEXT);\n", true}}}};
  {
    SqlApp app(lists);
    Answer a = app.load();
    ASSERT_FALSE(a.ok);
    EXPECT_EQ(a.error(), "while executing migration 2: error returned from database: (code: 1) no such table: nowhere");
    Json tables = read_file(home.db_file(), "SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name");
    EXPECT_EQ(tables, Json::parse(R"([{"name":"_ostrelan_migrations"},{"name":"first_table"}])"));
    EXPECT_EQ(read_file(home.db_file(), "SELECT version FROM " + kHistory), Json::parse(R"([{"version":1}])"));

    // The list was consumed: the next load connects without migrating.
    Answer again = app.load();
    ASSERT_TRUE(again.ok) << again.value;
    EXPECT_EQ(app.select("SELECT * FROM never_made").error(),
              "error returned from database: (code: 1) no such table: never_made");
  }
  // The next start registers the list again and fails at the same place.
  SqlApp restarted(lists);
  Answer a = restarted.load();
  ASSERT_FALSE(a.ok);
  EXPECT_EQ(a.error(), "while executing migration 2: error returned from database: (code: 1) no such table: nowhere");
}

TEST_F(MigrationTest, DownMigrationsAreSkippedAndVersionsRunInAscendingOrder) {
  SqlApp app({{kDb,
               {{2, "second", "INSERT INTO log VALUES ('two');\n", true},
                {3, "undo", "DROP TABLE log;\n", false},
                {1, "first", "CREATE TABLE log (step TEXT);\nINSERT INTO log VALUES ('one');\n", true}}}});
  ASSERT_TRUE(app.load().ok);
  EXPECT_EQ(app.rows("SELECT step FROM log ORDER BY rowid"), Json::parse(R"([{"step":"one"},{"step":"two"}])"));
  EXPECT_EQ(app.rows("SELECT version FROM " + kHistory + " ORDER BY version"),
            Json::parse(R"([{"version":1},{"version":2}])"));
}

TEST_F(MigrationTest, CascadeDeletesWorkOnConnectionsOpenedAfterARestart) {
  {
    SqlApp app;
    ASSERT_TRUE(app.load().ok);
    for (const auto& [sql, values] : std::vector<std::pair<std::string, Json>>{
             {"INSERT INTO projects (uid, name) VALUES ($1, $2)", {"p1", "Project"}},
             {"INSERT INTO projects (uid, name) VALUES ($1, $2)", {"p2", "Other"}},
             {"INSERT INTO requests (id, project_id, name, method, url) VALUES ($1, $2, 'r', 'GET', 'http://x')",
              {"r1", "p1"}},
             {"INSERT INTO requests (id, project_id, name, method, url) VALUES ($1, $2, 'r', 'GET', 'http://x')",
              {"r2", "p2"}},
             {"INSERT INTO request_body (id, request_id, body_type) VALUES ($1, $2, 'json')", {"b1", "r1"}},
             {"INSERT INTO request_body (id, request_id, body_type) VALUES ($1, $2, 'json')", {"b2", "r2"}},
         }) {
      Answer a = app.execute(sql, values);
      ASSERT_TRUE(a.ok) << sql << " -> " << a.value;
    }
  }
  SqlApp app;
  ASSERT_TRUE(app.load().ok);
  Answer deleted = app.execute("DELETE FROM projects WHERE uid = $1", {"p1"});
  ASSERT_TRUE(deleted.ok) << deleted.value;
  EXPECT_EQ(deleted.value[0], 1);  // cascaded rows are not counted
  EXPECT_EQ(app.rows("SELECT id FROM requests"), Json::parse(R"([{"id":"r2"}])"));
  EXPECT_EQ(app.rows("SELECT id FROM request_body"), Json::parse(R"([{"id":"b2"}])"));
}

// A file made by the build before the variables table: the first three migrations, with a
// project, its environments and a request in it. The next start adds the table in place, keeps
// every row, and the new table follows deletes of projects and environments.
TEST_F(MigrationTest, AFileFromBeforeTheVariablesTableUpgradesInPlace) {
  ASSERT_NO_FATAL_FAILURE(make_older_file(
      3, {
             {"INSERT INTO projects (uid, name) VALUES ($1, $2)", {"p1", "Weather"}},
             {"INSERT INTO environments (id, project_id, name, variables) VALUES ($1, $2, $3, $4)",
              {"e1", "p1", "Local", R"([{"key":"host","value":"localhost","enabled":true}])"}},
             {"INSERT INTO environments (id, project_id, name, variables) VALUES ($1, $2, $3, $4)",
              {"e2", "p1", "Broken", "not json"}},
             {"INSERT INTO requests (id, project_id, name, method, url) VALUES ($1, $2, 'r', 'GET', $3)",
              {"r1", "p1", "{{host}}/today"}},
             {"UPDATE settings SET value = 'dark' WHERE key = 'theme'", Json::array()},
         }));
  SqlApp app;
  Answer loaded = app.load();
  ASSERT_TRUE(loaded.ok) << loaded.value;
  EXPECT_EQ(app.rows("SELECT version FROM " + kHistory + " ORDER BY version"), all_versions());
  EXPECT_EQ(user_tables(app), kTableNames);
  EXPECT_EQ(
      app.rows("SELECT id, name, variables FROM environments ORDER BY id"),
      Json::parse(
          R"([{"id":"e1","name":"Local","variables":"[{\"key\":\"host\",\"value\":\"localhost\",\"enabled\":true}]"},
                            {"id":"e2","name":"Broken","variables":"not json"}])"));
  EXPECT_EQ(app.rows("SELECT url FROM requests"), Json::parse(R"([{"url":"{{host}}/today"}])"));
  EXPECT_EQ(app.rows("SELECT value FROM settings WHERE key = 'theme'"), Json::parse(R"([{"value":"dark"}])"));

  ASSERT_TRUE(
      app.execute("INSERT INTO project_variables (project_id, active_environment_id) VALUES ($1, $2)", {"p1", "e1"})
          .ok);
  EXPECT_EQ(app.rows("SELECT variables, active_environment_id FROM project_variables"),
            Json::parse(R"([{"variables":"[]","active_environment_id":"e1"}])"));
  // The active environment may only name an environment that exists, and leaves with it.
  EXPECT_FALSE(app.execute("UPDATE project_variables SET active_environment_id = 'gone'").ok);
  ASSERT_TRUE(app.execute("DELETE FROM environments WHERE id = 'e1'").ok);
  EXPECT_EQ(app.rows("SELECT active_environment_id FROM project_variables"),
            Json::parse(R"([{"active_environment_id":null}])"));
  ASSERT_TRUE(app.execute("DELETE FROM projects WHERE uid = 'p1'").ok);
  EXPECT_EQ(app.rows("SELECT count(*) AS n FROM project_variables")[0]["n"], 0);
  EXPECT_EQ(app.rows("SELECT count(*) AS n FROM environments")[0]["n"], 0);
}

// A file made by the build before folders had an order: the first four migrations, with folders
// nested two deep and requests at the top level and inside them. The next start adds the order
// keys and the collapsed flag in place: every row stays where it was, with no key (so it keeps
// its old place) and open, and the folder cascades still hold.
TEST_F(MigrationTest, AFileFromBeforeTheTreeOrderUpgradesInPlace) {
  ASSERT_NO_FATAL_FAILURE(make_older_file(
      4, {
             {"INSERT INTO projects (uid, name) VALUES ($1, $2)", {"p1", "Weather"}},
             {"INSERT INTO collections (id, project_id, parent_id, name) VALUES ($1, $2, $3, $4)",
              {"c1", "p1", nullptr, "Auth"}},
             {"INSERT INTO collections (id, project_id, parent_id, name) VALUES ($1, $2, $3, $4)",
              {"c2", "p1", "c1", "Tokens"}},
             {"INSERT INTO requests (id, collection_id, project_id, name, method, url) VALUES ($1, $2, $3, $4, 'GET', "
              "'')",
              {"r1", nullptr, "p1", "Top"}},
             {"INSERT INTO requests (id, collection_id, project_id, name, method, url) VALUES ($1, $2, $3, $4, 'GET', "
              "'')",
              {"r2", "c2", "p1", "Refresh"}},
             {"INSERT INTO request_body (id, request_id, body_type, raw_data) VALUES ($1, $2, 'json', '{}')",
              {"b2", "r2"}},
         }));
  SqlApp app;
  Answer loaded = app.load();
  ASSERT_TRUE(loaded.ok) << loaded.value;
  EXPECT_EQ(app.rows("SELECT version FROM " + kHistory + " ORDER BY version"), all_versions());
  EXPECT_EQ(user_tables(app), kTableNames);
  EXPECT_EQ(app.rows("SELECT id, parent_id, name, sort_key, collapsed FROM collections ORDER BY rowid"),
            Json::parse(R"([{"id":"c1","parent_id":null,"name":"Auth","sort_key":null,"collapsed":0},
                            {"id":"c2","parent_id":"c1","name":"Tokens","sort_key":null,"collapsed":0}])"));
  EXPECT_EQ(app.rows("SELECT id, collection_id, name, sort_key FROM requests ORDER BY rowid"),
            Json::parse(R"([{"id":"r1","collection_id":null,"name":"Top","sort_key":null},
                            {"id":"r2","collection_id":"c2","name":"Refresh","sort_key":null}])"));
  EXPECT_EQ(app.rows("SELECT name FROM sqlite_schema WHERE type = 'index' AND name NOT LIKE 'sqlite%' ORDER BY name"),
            Json::parse(R"([{"name":"collections_by_parent"},{"name":"collections_by_project"},
                            {"name":"environments_by_project"},{"name":"history_by_project"},
                            {"name":"history_by_request"},{"name":"request_auth_by_request"},
                            {"name":"request_body_by_request"},{"name":"request_headers_by_request"},
                            {"name":"request_params_by_request"},{"name":"requests_by_collection"}])"));

  // New rows take a key and a collapsed flag; the flag may not be left out as NULL.
  ASSERT_TRUE(app.execute("UPDATE collections SET sort_key = 'a0', collapsed = 1 WHERE id = 'c2'").ok);
  EXPECT_FALSE(app.execute("UPDATE collections SET collapsed = NULL WHERE id = 'c1'").ok);
  EXPECT_EQ(app.rows("SELECT sort_key, collapsed FROM collections WHERE id = 'c2'"),
            Json::parse(R"([{"sort_key":"a0","collapsed":1}])"));
  // Deleting the top folder still takes its sub-folder with it, and the schema alone moves the
  // request inside to the top level (the interface deletes such requests itself, first).
  ASSERT_TRUE(app.execute("DELETE FROM collections WHERE id = 'c1'").ok);
  EXPECT_EQ(app.rows("SELECT count(*) AS n FROM collections")[0]["n"], 0);
  EXPECT_EQ(app.rows("SELECT id, collection_id FROM requests ORDER BY rowid"),
            Json::parse(R"([{"id":"r1","collection_id":null},{"id":"r2","collection_id":null}])"));
  EXPECT_EQ(app.rows("SELECT request_id FROM request_body"), Json::parse(R"([{"request_id":"r2"}])"));
}

// A file made by the build before folders had settings: the first five migrations, with a folder
// holding a request that has its own auth. The next start gives every folder empty headers and
// variables and an auth that inherits, and every request no inherited header switched off; the
// request's own auth row is left exactly as it was.
TEST_F(MigrationTest, AFileFromBeforeFolderSettingsUpgradesInPlace) {
  ASSERT_NO_FATAL_FAILURE(make_older_file(
      5, {
             {"INSERT INTO projects (uid, name) VALUES ($1, $2)", {"p1", "Weather"}},
             {"INSERT INTO collections (id, project_id, parent_id, name, sort_key) VALUES ($1, $2, NULL, $3, 'a0')",
              {"c1", "p1", "Auth"}},
             {"INSERT INTO requests (id, collection_id, project_id, name, method, url, sort_key) "
              "VALUES ($1, $2, $3, $4, 'GET', 'https://example.com', 'a0')",
              {"r1", "c1", "p1", "Login"}},
             {"INSERT INTO request_auth (id, request_id, auth_type, auth_data) VALUES ($1, $2, 'bearer', $3)",
              {"a1", "r1", R"({"token":"t"})"}},
         }));
  SqlApp app;
  Answer loaded = app.load();
  ASSERT_TRUE(loaded.ok) << loaded.value;
  EXPECT_EQ(app.rows("SELECT version FROM " + kHistory + " ORDER BY version"), all_versions());
  EXPECT_EQ(user_tables(app), kTableNames);
  EXPECT_EQ(app.rows("SELECT id, name, sort_key, headers, variables, auth_type, auth_data FROM collections"),
            Json::parse(R"([{"id":"c1","name":"Auth","sort_key":"a0","headers":"[]","variables":"[]",
                             "auth_type":"inherit","auth_data":null}])"));
  EXPECT_EQ(app.rows("SELECT id, collection_id, sort_key, inherited_headers_off FROM requests"),
            Json::parse(R"([{"id":"r1","collection_id":"c1","sort_key":"a0","inherited_headers_off":"[]"}])"));
  EXPECT_EQ(app.rows("SELECT request_id, auth_type, auth_data FROM request_auth"),
            Json::parse(R"([{"request_id":"r1","auth_type":"bearer","auth_data":"{\"token\":\"t\"}"}])"));
  // The new columns may not be emptied to NULL; a folder made without them takes the defaults.
  for (const char* sql :
       {"UPDATE collections SET headers = NULL", "UPDATE collections SET variables = NULL",
        "UPDATE collections SET auth_type = NULL", "UPDATE requests SET inherited_headers_off = NULL"})
    EXPECT_FALSE(app.execute(sql).ok) << sql;
  ASSERT_TRUE(app.execute("INSERT INTO collections (id, project_id, name) VALUES ('c2', 'p1', 'New')").ok);
  EXPECT_EQ(app.rows("SELECT headers, variables, auth_type FROM collections WHERE id = 'c2'"),
            Json::parse(R"([{"headers":"[]","variables":"[]","auth_type":"inherit"}])"));
}

// A file made by the build before history: the first six migrations, with a request. The next
// start leaves the request as it was, with no settings of its own (each NULL, so the
// application's apply), and adds an empty history. An entry outlives its request (it is kept as
// an unsaved one) but not its project, and its body goes with it.
TEST_F(MigrationTest, AFileFromBeforeHistoryUpgradesInPlace) {
  ASSERT_NO_FATAL_FAILURE(
      make_older_file(6, {
                             {"INSERT INTO projects (uid, name) VALUES ($1, $2)", {"p1", "Weather"}},
                             {"INSERT INTO requests (id, collection_id, project_id, name, method, url, sort_key) "
                              "VALUES ($1, NULL, $2, $3, 'GET', 'https://example.com', 'a0')",
                              {"r1", "p1", "Today"}},
                         }));
  SqlApp app;
  Answer loaded = app.load();
  ASSERT_TRUE(loaded.ok) << loaded.value;
  EXPECT_EQ(app.rows("SELECT version FROM " + kHistory + " ORDER BY version"), all_versions());
  EXPECT_EQ(user_tables(app), kTableNames);
  EXPECT_EQ(app.rows("SELECT id, name, url, timeout_ms, verify_certificates, follow_redirects FROM requests"),
            Json::parse(R"([{"id":"r1","name":"Today","url":"https://example.com","timeout_ms":null,
                             "verify_certificates":null,"follow_redirects":null}])"));
  EXPECT_EQ(app.rows("SELECT count(*) AS n FROM history_entries")[0]["n"], 0);

  const std::string entry =
      "INSERT INTO history_entries (id, project_id, request_id, sent_at, method, url, outcome, status, details) "
      "VALUES ($1, 'p1', $2, '2026-12-17T08:00:00.000Z', 'GET', 'https://example.com', 'response', 200, '{}')";
  ASSERT_TRUE(app.execute(entry, {"h1", "r1"}).ok);
  ASSERT_TRUE(app.execute(entry, {"h2", "r1"}).ok);
  ASSERT_TRUE(app.execute("INSERT INTO history_bodies (entry_id, body) VALUES ('h1', 'one'), ('h2', 'two')").ok);
  // A send of no saved request is kept too; an entry needs a project, and a body its entry.
  ASSERT_TRUE(app.execute(entry, {"h3", nullptr}).ok);
  EXPECT_FALSE(app.execute("INSERT INTO history_entries (id, project_id, sent_at, method, url, outcome, details) "
                           "VALUES ('h4', 'nope', '2026-12-17T08:00:00.000Z', 'GET', 'https://e.com', 'failed', '{}')")
                   .ok);
  EXPECT_FALSE(app.execute("INSERT INTO history_bodies (entry_id, body) VALUES ('nope', 'x')").ok);
  EXPECT_FALSE(app.execute("UPDATE history_entries SET details = NULL").ok);

  ASSERT_TRUE(app.execute("DELETE FROM history_entries WHERE id = 'h2'").ok);
  EXPECT_EQ(app.rows("SELECT entry_id FROM history_bodies"), Json::parse(R"([{"entry_id":"h1"}])"));
  ASSERT_TRUE(app.execute("DELETE FROM requests WHERE id = 'r1'").ok);
  EXPECT_EQ(app.rows("SELECT id, request_id FROM history_entries ORDER BY id"),
            Json::parse(R"([{"id":"h1","request_id":null},{"id":"h3","request_id":null}])"));
  ASSERT_TRUE(app.execute("DELETE FROM projects WHERE uid = 'p1'").ok);
  EXPECT_EQ(app.rows("SELECT count(*) AS n FROM history_entries")[0]["n"], 0);
  EXPECT_EQ(app.rows("SELECT count(*) AS n FROM history_bodies")[0]["n"], 0);
}

// A file made by the build before response filters: the first seven migrations, with a request
// that has its own settings and a history entry. The next start keeps them all and gives the
// request no filter; a filter is kept as typed and goes with its request.
TEST_F(MigrationTest, AFileFromBeforeResponseFiltersUpgradesInPlace) {
  ASSERT_NO_FATAL_FAILURE(make_older_file(
      7, {
             {"INSERT INTO projects (uid, name) VALUES ($1, $2)", {"p1", "Weather"}},
             {"INSERT INTO requests (id, collection_id, project_id, name, method, url, sort_key, timeout_ms) "
              "VALUES ($1, NULL, $2, $3, 'GET', 'https://example.com', 'a0', 1500)",
              {"r1", "p1", "Today"}},
             {"INSERT INTO history_entries (id, project_id, request_id, sent_at, method, url, outcome, details) "
              "VALUES ($1, 'p1', 'r1', '2026-12-17T08:00:00.000Z', 'GET', 'https://example.com', 'response', '{}')",
              {"h1"}},
         }));
  SqlApp app;
  Answer loaded = app.load();
  ASSERT_TRUE(loaded.ok) << loaded.value;
  EXPECT_EQ(app.rows("SELECT version FROM " + kHistory + " ORDER BY version"), all_versions());
  EXPECT_EQ(app.rows("SELECT id, timeout_ms, response_filter FROM requests"),
            Json::parse(R"([{"id":"r1","timeout_ms":1500,"response_filter":null}])"));
  EXPECT_EQ(app.rows("SELECT id, request_id FROM history_entries"), Json::parse(R"([{"id":"h1","request_id":"r1"}])"));

  ASSERT_TRUE(app.execute("UPDATE requests SET response_filter = $1 WHERE id = 'r1'", {"$.items[?(@.id >"}).ok);
  EXPECT_EQ(app.rows("SELECT response_filter FROM requests"),
            Json::parse(R"([{"response_filter":"$.items[?(@.id >"}])"));
  ASSERT_TRUE(app.execute("DELETE FROM requests WHERE id = 'r1'").ok);
  EXPECT_EQ(app.rows("SELECT count(*) AS n FROM requests")[0]["n"], 0);
}

}  // namespace
}  // namespace ostrelan::db::test
