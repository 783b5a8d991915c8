// Shared pieces of the secrets tests: the secrets plugin (beside the sql plugin, as the app has
// them) behind a real CommandRegistry on a temporary configuration home, a few file helpers, and
// the round trips both stores must pass alike.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/answer.h"
#include "core/command_registry.h"
#include "core/thread_pool.h"
#include "db_test_support.h"
#include "manifest/capabilities.h"

namespace ostrelan::secrets::test {

using db::test::TempConfigHome;

// One running instance, reached only through the registry from the main window's page.
class SecretsApp {
 public:
  SecretsApp();
  ~SecretsApp();  // runs the exit hooks, as the application does when it ends

  // "plugin:<plugin>|<command>"; waits (bounded) for the one answer.
  Answer call(const std::string& plugin, const std::string& command, Json args);
  Answer secrets(const std::string& command, Json args) { return call("secrets", command, std::move(args)); }

  // The commands that must succeed, with their answers.
  Json read(const std::string& project, const Json& environment);
  Json replace(const std::string& project, const Json& environment, Json values);
  void remove(Json args);

 private:
  ThreadPool threads_{4};
  CommandRegistry registry_{threads_, manifest::allows_call};
};

// Objects compared by content: the answers list names in their own order.
inline nlohmann::json plain(const Json& value) { return nlohmann::json::parse(value.dump()); }

std::filesystem::path secrets_file(const TempConfigHome& home);
std::string read_bytes(const std::filesystem::path& file);
void write_bytes(const std::filesystem::path& file, const std::string& bytes);
unsigned file_mode(const std::filesystem::path& file);  // the permission bits

// Scopes kept apart (base and environments, two projects), replace that drops the names it is not
// given, and each way to delete, every read answering `store`.
void check_scopes(const std::string& store);
// Values that could trip an encoder (quotes, newlines, backslashes, unicode, empty, long) and
// names that could, written and read back as they were.
void check_odd_values(const std::string& store);

}  // namespace ostrelan::secrets::test
