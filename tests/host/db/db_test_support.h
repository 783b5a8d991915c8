// Shared pieces of the database tests: a temporary configuration home set through the
// environment, the SQL plugin behind a real CommandRegistry and ThreadPool, and a plain SQLite
// reader for looking at files from outside the plugin.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/answer.h"
#include "core/command_registry.h"
#include "core/thread_pool.h"
#include "db/migration.h"
#include "db/pool.h"
#include "manifest/capabilities.h"

namespace ostrelan::db::test {

inline const std::string kDb = "sqlite:ostrelan.db";
inline const std::string kHistory = "_ostrelan_migrations";
inline const std::map<std::string, std::vector<Migration>> kNoMigrations;

// A fresh directory with HOME and XDG_CONFIG_HOME pointing into it for the life of the object;
// the previous values come back afterwards.
class TempConfigHome {
 public:
  TempConfigHome();
  ~TempConfigHome();
  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path home() const { return root_ / "home"; }
  std::filesystem::path config_home() const { return root_ / "config"; }
  std::filesystem::path app_dir() const { return config_home() / "dev.pelloric.ostrelan"; }
  std::filesystem::path db_file() const { return app_dir() / "ostrelan.db"; }

 private:
  std::filesystem::path root_;
  std::optional<std::string> old_home_, old_xdg_;
};

// One running instance of the plugin, reached only through the command registry, as the page
// reaches it. Destroying it runs the exit hooks, as the application does when it ends.
class SqlApp {
 public:
  explicit SqlApp(std::map<std::string, std::vector<Migration>> migrations = {{kDb, ostrelan_migrations()}},
                  PoolOptions options = {});
  ~SqlApp();

  // "load", "execute", ... without the plugin prefix; waits for the one answer.
  Answer call(const std::string& command, Json args);
  // Dispatches and returns at once; `done` runs on a worker thread with the answer.
  void call_async(const std::string& command, Json args, Reply done);

  Answer load(const std::string& db = kDb) { return call("load", {{"db", db}}); }
  Answer execute(const std::string& query, Json values = Json::array(), const std::string& db = kDb) {
    return call("execute", {{"db", db}, {"query", query}, {"values", std::move(values)}});
  }
  Answer select(const std::string& query, Json values = Json::array(), const std::string& db = kDb) {
    return call("select", {{"db", db}, {"query", query}, {"values", std::move(values)}});
  }
  // select that must succeed; returns its rows.
  Json rows(const std::string& query, Json values = Json::array(), const std::string& db = kDb);
  void exit_hooks() { registry_.run_exit_hooks(); }

 private:
  ThreadPool threads_{8};
  CommandRegistry registry_{threads_, manifest::allows_call};
};

// Reads a database file with its own read-only connection, outside the plugin.
Json read_file(const std::filesystem::path& file, const std::string& query);

// Changes a database file with its own connection, as another program would: for what the
// page's SQL may not do, such as editing the migration history.
void write_file(const std::filesystem::path& file, const std::string& script);

std::string hex(const std::string& bytes);

}  // namespace ostrelan::db::test
