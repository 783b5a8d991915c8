// execute and select through the command registry: placeholder binding, how JSON values are
// stored, how stored values come back, SQLite's errors, and that a failed call changes nothing.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "db_test_support.h"

namespace ostrelan::db::test {
namespace {

class StatementTest : public ::testing::Test {
 protected:
  // ASSERT stops the test if the app fails to load, and prints the answer's value as the reason.
  void SetUp() override {
    Answer a = app.load();
    ASSERT_TRUE(a.ok) << a.value;
  }
  TempConfigHome home;
  SqlApp app;
};

struct BindCase {
  const char* name;
  std::string query;
  Json values;
  Json row;  // the one expected row
};

class BindingTest : public StatementTest, public ::testing::WithParamInterface<BindCase> {};

// Each case runs one SELECT with the given values and must come back as exactly one row equal to
// the expected object.
TEST_P(BindingTest, BindsSlotsToValues) {
  const BindCase& c = GetParam();
  Answer a = app.select(c.query, c.values);
  ASSERT_TRUE(a.ok) << a.value;
  ASSERT_EQ(a.value.size(), 1u);
  EXPECT_EQ(a.value[0], c.row);
  EXPECT_EQ(a.value[0].dump(), c.row.dump());  // key order too
}

// SQLite numbers the slots in the order of their first appearance. In GapLeavesLaterSlotsNull,
// "$3" becomes slot 2; its number is past the two values, so binding stops there and "$2" in slot
// 3 stays NULL. Slots left unbound read as NULL. Integers are bound as reals (14 comes back as
// 14.0), booleans as the text "true" or "false", and arrays and objects as their compact JSON
// text.
INSTANTIATE_TEST_SUITE_P(
    Cases, BindingTest,
    ::testing::Values(
        BindCase{"DollarNumbers", "SELECT $1 AS a, $2 AS b", {"x", "y"}, {{"a", "x"}, {"b", "y"}}},
        BindCase{
            "DollarRepeated", "SELECT $2 AS a, $1 AS b, $2 AS c", {"x", "y"}, {{"a", "y"}, {"b", "x"}, {"c", "y"}}},
        BindCase{"GapLeavesLaterSlotsNull",
                 "SELECT $1 AS a, $3 AS b, $2 AS c",
                 {"x", "y"},
                 {{"a", "x"}, {"b", nullptr}, {"c", nullptr}}},
        BindCase{"BareInOrder", "SELECT ? AS a, ? AS b", {"x", "y"}, {{"a", "x"}, {"b", "y"}}},
        BindCase{
            "QuestionNumbers", "SELECT ?2 AS a, ?1 AS b, ?2 AS c", {"x", "y"}, {{"a", "y"}, {"b", "x"}, {"c", "y"}}},
        // ?3 makes slots 1 and 2; the unnamed slot 2 counts like a bare "?".
        BindCase{"BareBesideNumbered", "SELECT ? AS a, ?3 AS b", {"x", "y", "z"}, {{"a", "x"}, {"b", "z"}}},
        BindCase{"TooFewValues", "SELECT ? AS a, ? AS b", {"x"}, {{"a", "x"}, {"b", nullptr}}},
        BindCase{"NoValues", "SELECT $1 AS a", Json::array(), {{"a", nullptr}}},
        BindCase{"ExtraValuesIgnored", "SELECT $2 AS a", {"x", "y", "z"}, {{"a", "y"}}},
        // Binding stops at the first slot past the values, before later names are looked at.
        BindCase{"StopsBeforeLaterNames", "SELECT $1 AS a, $abc AS b", Json::array(), {{"a", nullptr}, {"b", nullptr}}},
        BindCase{"HugeNumberIsPastTheEnd",
                 "SELECT $1 AS a, $99999999999999999999999 AS b",
                 {"x"},
                 {{"a", "x"}, {"b", nullptr}}},
        BindCase{"ValueKinds", "SELECT $1 AS n, $2 AS s, $3 AS i, $4 AS f, $5 AS t, $6 AS f2, $7 AS arr, $8 AS obj",
                 Json::parse(R"([null, "text", 14, 1.5, true, false, [1, "two", null], {"b": 1, "a": [true]}])"),
                 Json::parse(R"({"n": null, "s": "text", "i": 14.0, "f": 1.5, "t": "true", "f2": "false",
                                 "arr": "[1,\"two\",null]", "obj": "{\"b\":1,\"a\":[true]}"})")},
        BindCase{"StorageClasses",
                 "SELECT typeof($1) AS a, typeof($2) AS b, typeof($3) AS c, typeof($4) AS d, typeof($5) AS e",
                 Json::parse(R"([14, 18446744073709551615, true, [], null])"),
                 {{"a", "real"}, {"b", "real"}, {"c", "text"}, {"d", "text"}, {"e", "null"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A placeholder whose name is not an integer, or that uses the ':' or '@' prefix, fails the whole
// call. The error quotes the offending name without its leading '$', as with 'name' or '1x'. Slot
// 0, written with either '$' or '?', also fails.
TEST_F(StatementTest, UnbindablePlaceholdersFailTheCall) {
  struct Case {
    std::string query;
    std::string error;  // empty: any error text
  };
  const Case cases[] = {
      {"SELECT $name",
       "encountered unexpected or invalid data: parameters with non-integer names are not currently supported: name"},
      {"SELECT $1x",
       "encountered unexpected or invalid data: parameters with non-integer names are not currently "
       "supported: 1x"},
      {"SELECT :name", "encountered unexpected or invalid data: unsupported SQL parameter format: :name"},
      {"SELECT @name", "encountered unexpected or invalid data: unsupported SQL parameter format: @name"},
      {"SELECT :1", "encountered unexpected or invalid data: unsupported SQL parameter format: :1"},
      {"SELECT $0", ""},
      {"SELECT ?0", ""},
  };
  for (const Case& c : cases) {
    // Both commands must reject each query in the same way, and must return the error as a string
    // value.
    for (const char* command : {"select", "execute"}) {
      SCOPED_TRACE(c.query + std::string(" via ") + command);
      Answer a = app.call(command, {{"db", kDb}, {"query", c.query}, {"values", {"v1", "v2"}}});
      ASSERT_FALSE(a.ok);
      ASSERT_TRUE(a.value.is_string());
      // An empty expected text accepts any message; only the failure itself is checked for those
      // cases.
      if (!c.error.empty()) {
        EXPECT_EQ(a.error(), c.error);
      }
    }
  }
}

// 9e999 and -9e999 overflow to infinities, which come back as null. Text that is not valid UTF-8
// also comes back as null. Blobs come back as arrays of byte values, and x'' becomes an empty
// array.
TEST_F(StatementTest, StoredValuesComeBackByStorageClass) {
  Answer a = app.select(
      "SELECT 1 AS i, -9223372036854775808 AS lo, 9223372036854775807 AS hi, 1.5 AS r, 9e999 AS inf, -9e999 AS ninf, "
      "'é ✓' AS t, CAST(x'ff' AS TEXT) AS bad, CAST(x'6100' AS TEXT) AS nul, x'00ff10' AS b, x'' AS e, NULL AS n");
  ASSERT_TRUE(a.ok) << a.value;
  // Integers keep their full signed 64-bit range, so the two extremes come back exact rather than
  // as reals.
  Json expected = {{"i", 1},
                   {"lo", std::numeric_limits<std::int64_t>::min()},
                   {"hi", std::numeric_limits<std::int64_t>::max()},
                   {"r", 1.5},
                   {"inf", nullptr},
                   {"ninf", nullptr},
                   {"t", "é ✓"},
                   {"bad", nullptr},
                   {"nul", std::string("a\0", 2)},
                   {"b", {0, 255, 16}},
                   {"e", Json::array()},
                   {"n", nullptr}};
  ASSERT_EQ(a.value.size(), 1u);
  // Comparing the serialized text also checks the number types and the column order.
  EXPECT_EQ(a.value[0].dump(), expected.dump());
}

TEST_F(StatementTest, RepeatedColumnNamesKeepFirstPositionAndLastValue) {
  Json rows = app.rows("SELECT 1 AS a, 2 AS b, 3 AS a, 4 AS c, 5 AS b");
  ASSERT_EQ(rows.size(), 1u);
  // With a repeated name, the key keeps the position where it first appeared but takes the value
  // of its last column: a is first and holds 3.
  EXPECT_EQ(rows[0].dump(), R"({"a":3,"b":5,"c":4})");
}

TEST_F(StatementTest, ColumnNamesThatAreNotUtf8AreRepaired) {
  // Written by another program: the page itself can only send UTF-8.
  sqlite3* db = nullptr;
  // The table is written through the SQLite C API, straight into the same file the app reads, so
  // that the column name can hold a byte that is not UTF-8.
  ASSERT_EQ(sqlite3_open(home.db_file().c_str(), &db), SQLITE_OK);
  ASSERT_EQ(
      sqlite3_exec(db, "CREATE TABLE odd (\"a\xff\" INTEGER); INSERT INTO odd VALUES (7);", nullptr, nullptr, nullptr),
      SQLITE_OK);
  sqlite3_close(db);
  Json rows = app.rows("SELECT * FROM odd");
  ASSERT_EQ(rows.size(), 1u);
  // The invalid byte in the column name becomes U+FFFD, and the row's value is left as it was.
  EXPECT_EQ(rows[0], Json::parse("{\"a\\ufffd\": 7}"));
}

TEST_F(StatementTest, ColumnAffinityDecidesWhatANumberBecomes) {
  ASSERT_TRUE(app.execute("CREATE TABLE typed (t TEXT, i INTEGER, r REAL, b BLOB)").ok);
  // The bound 14 arrives as a real. The TEXT column stores "14.0", the INTEGER column converts the
  // whole-number real to 14, and the REAL and BLOB columns keep 14.0.
  Answer a = app.execute("INSERT INTO typed VALUES ($1, $1, $1, $1)", {14});
  ASSERT_TRUE(a.ok) << a.value;
  EXPECT_EQ(app.rows("SELECT t, i, r, b FROM typed")[0].dump(), R"({"t":"14.0","i":14,"r":14.0,"b":14.0})");
  ASSERT_TRUE(app.execute("INSERT INTO settings (key, value) VALUES ($1, $2)", {"font", 14}).ok);
  // settings.value stores the number as the text "14.0", the same as the TEXT column above.
  EXPECT_EQ(app.rows("SELECT value FROM settings WHERE key = 'font'")[0]["value"], "14.0");
}

TEST_F(StatementTest, FreshSettingsRowsHaveFiveStringColumnsInOrder) {
  Json rows = app.rows("SELECT * FROM settings");
  // A fresh database holds 8 seeded settings rows, and every column of each row, the timestamps
  // included, is text.
  ASSERT_EQ(rows.size(), 8u);
  for (const auto& row : rows) {
    std::vector<std::string> keys;
    for (const auto& [k, v] : row.items()) {
      keys.push_back(k);
      EXPECT_TRUE(v.is_string()) << k;
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"key", "value", "description", "created_at", "updated_at"}));
  }
}

TEST_F(StatementTest, SettingsUpsertUsesOnePlaceholderTwice) {
  // Every timestamp is first set to a fixed old value, so the upsert's change stands out and
  // untouched rows can be checked afterwards.
  ASSERT_TRUE(app.execute("UPDATE settings SET updated_at = '2000-01-01 00:00:00'").ok);
  const std::string upsert =
      "INSERT INTO settings (key, value) VALUES ($1, $2) ON CONFLICT(key) DO UPDATE SET value = $2, updated_at = "
      "CURRENT_TIMESTAMP";
  // 'theme' already exists, so the ON CONFLICT branch runs and $2 is used a second time to set the
  // value.
  Answer a = app.execute(upsert, {"theme", "dark"});
  ASSERT_TRUE(a.ok) << a.value;
  EXPECT_EQ(a.value[0], 1);
  Json row = app.rows("SELECT value, updated_at FROM settings WHERE key = 'theme'")[0];
  EXPECT_EQ(row["value"], "dark");
  EXPECT_NE(row["updated_at"], "2000-01-01 00:00:00");
  EXPECT_EQ(row["updated_at"].get<std::string>().size(), 19u);  // YYYY-MM-DD HH:MM:SS
  // Only the conflicting row is updated; 'language' keeps the old timestamp.
  EXPECT_EQ(app.rows("SELECT updated_at FROM settings WHERE key = 'language'")[0]["updated_at"], "2000-01-01 00:00:00");
}

TEST_F(StatementTest, ExecuteCountsOnlyRowsTheStatementItselfChanged) {
  ASSERT_TRUE(app.execute("CREATE TABLE items (id INTEGER PRIMARY KEY, v TEXT)").ok);
  struct Step {
    std::string sql;
    Json values;
    std::uint64_t affected;
    std::int64_t last_id;
  };
  // Each step's answer is [rows changed, last inserted id]. After id 10 is inserted the table
  // holds ids 1, 2 and 10, so the UPDATE changes 3 rows and DELETE with id < 3 changes 2. A SELECT
  // or a CREATE reports 0 rather than an earlier statement's count, while the last id carries
  // over.
  const Step steps[] = {
      {"INSERT INTO items (v) VALUES ($1), ($2)", {"a", "b"}, 2, 2},
      {"SELECT * FROM items", Json::array(), 0, 2},  // not the previous insert's 2
      {"UPDATE items SET v = 'c' WHERE id = 99", Json::array(), 0, 2},
      {"INSERT INTO items (id, v) VALUES (10, $1)", {"x"}, 1, 10},
      {"CREATE TABLE other (x)", Json::array(), 0, 10},
      {"UPDATE items SET v = $1", {"z"}, 3, 10},
      {"DELETE FROM items WHERE id < 3", Json::array(), 2, 10},
      {"", Json::array(), 0, 10},
      {"-- nothing but a comment", Json::array(), 0, 10},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.sql);
    Answer a = app.execute(s.sql, s.values);
    ASSERT_TRUE(a.ok) << a.value;
    EXPECT_EQ(a.value, Json::array({s.affected, s.last_id}));
  }
  // An empty select succeeds and returns no rows.
  EXPECT_EQ(app.select("").value, Json::array());
}

TEST_F(StatementTest, DatabaseErrorsCarryExtendedCodesAndChangeNothing) {
  ASSERT_TRUE(app.execute("INSERT INTO projects (uid, name) VALUES ('p1', 'P')").ok);
  ASSERT_TRUE(app.execute("CREATE TABLE tags (label TEXT UNIQUE)").ok);
  ASSERT_TRUE(app.execute("INSERT INTO tags VALUES ('a')").ok);
  struct Case {
    std::string sql;
    std::string error;
  };
  // The extended codes name each failing constraint: 1555 primary key, 2067 unique, 787 foreign
  // key and 1299 not null. In the multi-row inserts the first row is valid, yet it must not remain
  // once the statement fails.
  const Case cases[] = {
      // A TEXT primary key is a unique index: SQLite reports it as a PRIMARYKEY violation.
      {"INSERT INTO settings (key, value) VALUES ('new_key', 'a'), ('theme', 'b')",
       "error returned from database: (code: 1555) UNIQUE constraint failed: settings.key"},
      {"INSERT INTO tags VALUES ('b'), ('a')",
       "error returned from database: (code: 2067) UNIQUE constraint failed: tags.label"},
      {"INSERT INTO requests (id, project_id, name, method, url) VALUES ('r', 'nope', 'n', 'GET', 'u')",
       "error returned from database: (code: 787) FOREIGN KEY constraint failed"},
      {"INSERT INTO projects (uid) VALUES ('p2')",
       "error returned from database: (code: 1299) NOT NULL constraint failed: projects.name"},
      // Fails on the last row, after the others were already changed.
      {"UPDATE settings SET value = CASE WHEN key = 'telemetry' THEN abs(-9223372036854775808) ELSE 'x' END",
       "error returned from database: (code: 1) integer overflow"},
      {"SELEC 1", "error returned from database: (code: 1) near \"SELEC\": syntax error"},
      {"SELECT * FROM nope", "error returned from database: (code: 1) no such table: nope"},
  };
  // This snapshot is taken before every failing case, so the comparison afterwards shows that none
  // of the cases left a change behind.
  Json before = app.rows("SELECT * FROM settings ORDER BY key");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    Answer a = app.execute(c.sql);
    ASSERT_FALSE(a.ok);
    EXPECT_EQ(a.error(), c.error);
  }
  EXPECT_EQ(app.rows("SELECT * FROM settings ORDER BY key"), before);
  EXPECT_EQ(app.rows("SELECT count(*) AS n FROM projects")[0]["n"], 1);
  EXPECT_EQ(app.rows("SELECT label FROM tags"), Json::parse(R"([{"label":"a"}])"));
}

TEST_F(StatementTest, OneStatementPerCall) {
  const std::string two =
      "INSERT INTO settings (key, value) VALUES ('m1', 'x'); INSERT INTO settings (key, value) "
      "VALUES ('m2', 'y')";
  for (const char* command : {"execute", "select"}) {
    SCOPED_TRACE(command);
    // A second statement after the semicolon is refused before anything runs, through either
    // command.
    Answer a = app.call(command, {{"db", kDb}, {"query", two}, {"values", Json::array()}});
    ASSERT_FALSE(a.ok);
    EXPECT_EQ(a.error(), "encountered unexpected or invalid data: only one SQL statement per call is supported");
  }
  std::string with_nul = "SELECT 1";
  with_nul += '\0';
  with_nul += "; DELETE FROM settings";
  // A NUL byte in the query is refused outright, so the DELETE that follows it never runs.
  EXPECT_EQ(app.select(with_nul).error(), "encountered unexpected or invalid data: the query contains a NUL character");
  EXPECT_EQ(app.rows("SELECT count(*) AS n FROM settings WHERE key IN ('m1', 'm2')")[0]["n"], 0);
  // Neither m1 nor m2 was inserted, and the 8 seeded rows are still there.
  EXPECT_EQ(app.rows("SELECT count(*) AS n FROM settings")[0]["n"], 8);
  // A trailing semicolon, blanks and comments are still one statement.
  EXPECT_EQ(app.rows("SELECT 1 AS one;  -- done\n /* really */ ;"), Json::parse(R"([{"one":1}])"));
}

TEST_F(StatementTest, NoTransactionOutlivesItsCall) {
  // Whichever pooled connection ran BEGIN gets it rolled back when the call ends, so the
  // insert that follows commits on its own and no write lock is left behind.
  ASSERT_TRUE(app.execute("BEGIN").ok);
  ASSERT_TRUE(app.execute("INSERT INTO projects (uid, name) VALUES ('p', 'P')").ok);
  Answer commit = app.execute("COMMIT");
  ASSERT_FALSE(commit.ok);
  // The BEGIN was already rolled back at the end of its own call, so COMMIT finds no transaction.
  EXPECT_EQ(commit.error(), "error returned from database: (code: 1) cannot commit - no transaction is active");
  // read_file reads the file independently of the app, which shows that the insert was committed
  // and is on disk.
  EXPECT_EQ(read_file(home.db_file(), "SELECT uid FROM projects"), Json::parse(R"([{"uid":"p"}])"));
}

}  // namespace
}  // namespace ostrelan::db::test
