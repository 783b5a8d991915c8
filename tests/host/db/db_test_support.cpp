/*
 * Test helpers for the database tests. TempConfigHome points HOME and XDG_CONFIG_HOME at a fresh
 * temporary directory and restores the old values when destroyed. SqlApp registers the SQL plugin
 * in a CommandRegistry backed by an eight-thread pool, and sends every command through dispatch
 * under one fixed origin. call turns the asynchronous reply into a blocking result, and rows
 * builds on select through call. read_file and write_file open their own SQLite connections, so
 * tests can inspect or change a file without going through the plugin.
 */
#include "db_test_support.h"

#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <future>

#include "db/row_json.h"
#include "db/sql_plugin.h"

namespace ostrelan::db::test {
namespace {

// The origin sent with every dispatch, which makes each test call look like it comes from the main
// window's index page.
const CallOrigin kMainPage{"main", "ostrelan://localhost/index.html"};

// Returns nullopt when the variable is unset, so restore_env can tell unset apart from
// set-but-empty and unset it again.
std::optional<std::string> get_env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::optional<std::string>(v) : std::nullopt;
}

void restore_env(const char* name, const std::optional<std::string>& value) {
  if (value)
    setenv(name, value->c_str(), 1);
  else
    unsetenv(name);
}

}  // namespace

// The old HOME and XDG values are captured in the initializer list, before the body overwrites
// them.
TempConfigHome::TempConfigHome() : old_home_(get_env("HOME")), old_xdg_(get_env("XDG_CONFIG_HOME")) {
  // mkdtemp rewrites the XXXXXX in place, which is why it gets the string's writable buffer. root_
  // is assigned from the rewritten pattern.
  std::string pattern = (std::filesystem::temp_directory_path() / "ostrelan-db-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
  // Only home() is created. config_home() stays absent, so the code under test must create the
  // config directory itself.
  std::filesystem::create_directories(home());
  setenv("HOME", home().c_str(), 1);
  // With this value, app_dir() is root/config plus the app directory name, which matches what
  // app_config_dir gives for an absolute XDG value.
  setenv("XDG_CONFIG_HOME", config_home().c_str(), 1);
}

TempConfigHome::~TempConfigHome() {
  restore_env("HOME", old_home_);
  restore_env("XDG_CONFIG_HOME", old_xdg_);
  // The error_code overload is used so that a failed cleanup never throws from the destructor.
  std::error_code ec;
  std::filesystem::remove_all(root_, ec);
}

SqlApp::SqlApp(std::map<std::string, std::vector<Migration>> migrations, PoolOptions options) {
  registry_.add_plugin(sql_plugin(std::move(migrations), options));
}

// The body runs before registry_ and threads_ are destroyed, so pools are closed while the worker
// threads still exist.
SqlApp::~SqlApp() { registry_.run_exit_hooks(); }

void SqlApp::call_async(const std::string& command, Json args, Reply done) {
  registry_.dispatch("plugin:sql|" + command, std::move(args), kMainPage, std::move(done));
}

Answer SqlApp::call(const std::string& command, Json args) {
  // The promise is held by shared_ptr and captured in the callback. It then stays alive even if
  // the timeout below throws and the reply arrives later.
  auto promise = std::make_shared<std::promise<Answer>>();
  std::future<Answer> answer = promise->get_future();
  call_async(command, std::move(args), [promise](Answer a) { promise->set_value(std::move(a)); });
  // Bounded so a hang fails the test instead of stalling the run.
  if (answer.wait_for(std::chrono::seconds(120)) != std::future_status::ready)
    throw std::runtime_error("no answer to " + command);
  return answer.get();
}

Json SqlApp::rows(const std::string& query, Json values, const std::string& db) {
  Answer a = select(query, std::move(values), db);
  // EXPECT rather than ASSERT, because this function returns a value. The failure is recorded, and
  // an empty array lets the caller carry on.
  EXPECT_TRUE(a.ok) << query << " -> " << a.value.dump();
  return a.ok ? a.value : Json::array();
}

Json read_file(const std::filesystem::path& file, const std::string& query) {
  sqlite3* db = nullptr;
  // SQLite may hand back a handle even when the open fails, so it is closed before throwing.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    throw std::runtime_error("cannot open " + file.string());
  }
  // Waits up to 5000 ms on a lock held by the plugin's connections instead of failing with
  // SQLITE_BUSY at once.
  sqlite3_busy_timeout(db, 5000);
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, query.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
    std::string message = sqlite3_errmsg(db);
    sqlite3_close(db);
    throw std::runtime_error(message);
  }
  Json rows = Json::array();
  std::vector<std::string> names = column_names(stmt);
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) rows.push_back(row_to_json(stmt, names));
  // The message is copied before finalize and close, because it belongs to the handle. Any rc
  // other than SQLITE_DONE means a step failed.
  std::string message = sqlite3_errmsg(db);
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  if (rc != SQLITE_DONE) throw std::runtime_error(message);
  return rows;
}

void write_file(const std::filesystem::path& file, const std::string& script) {
  sqlite3* db = nullptr;
  char* error = nullptr;
  // There is no SQLITE_OPEN_CREATE, so the file must already exist.
  int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_busy_timeout(db, 5000);
    rc = sqlite3_exec(db, script.c_str(), nullptr, nullptr, &error);
  }
  // The exec error text is preferred. Without one, errmsg covers a failed open. sqlite3_free
  // accepts a null pointer.
  std::string message = error ? error : sqlite3_errmsg(db);
  sqlite3_free(error);
  sqlite3_close(db);
  if (rc != SQLITE_OK) throw std::runtime_error(script + ": " + message);
}

// Two lowercase digits per byte, high nibble first. For example, byte 0x1f gives 1 then f, so the
// result is "1f".
std::string hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

}  // namespace ostrelan::db::test
