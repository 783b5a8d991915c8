/*
 * Shared support for the secrets store tests. SecretsApp builds a command registry holding the sql
 * plugin and the secrets plugin, sends each command from the main page's origin, and blocks until
 * its answer arrives. read, replace and remove expect success, so a failed call shows up at the
 * test that made it. check_scopes and check_odd_values run the same scenarios for both stores,
 * given the store name each answer must report. The byte, path and mode helpers let tests inspect
 * secrets.json directly.
 */
#include "secrets_test_support.h"

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <future>
#include <sstream>

#include "db/migration.h"
#include "db/sql_plugin.h"
#include "secrets/secrets_plugin.h"

namespace ostrelan::secrets::test {
namespace {

const CallOrigin kMainPage{"main", "ostrelan://localhost/index.html"};

}  // namespace

SecretsApp::SecretsApp() {
  // The sql plugin gets migrations for the test database, so tests can load and write a real
  // database beside the secrets file.
  registry_.add_plugin(db::sql_plugin({{db::test::kDb, db::ostrelan_migrations()}}));
  registry_.add_plugin(secrets_plugin());
}

// Exit hooks run when the instance goes away, so a later fresh instance reads only what was
// written out, not what one instance held in memory.
SecretsApp::~SecretsApp() { registry_.run_exit_hooks(); }

Answer SecretsApp::call(const std::string& plugin, const std::string& command, Json args) {
  // The promise is shared with the callback: if the wait below gives up and throws, a late answer
  // still has a live promise to set.
  auto promise = std::make_shared<std::promise<Answer>>();
  std::future<Answer> answer = promise->get_future();
  // Commands are addressed as "plugin:<name>|<command>", for example "plugin:sql|load".
  registry_.dispatch("plugin:" + plugin + "|" + command, std::move(args), kMainPage,
                     [promise](Answer a) { promise->set_value(std::move(a)); });
  // Longer than any limit the plugin sets itself, so a hang fails the test instead of stalling it.
  if (answer.wait_for(std::chrono::seconds(300)) != std::future_status::ready)
    throw std::runtime_error("no answer to " + command);
  return answer.get();
}

Json SecretsApp::read(const std::string& project, const Json& environment) {
  Answer a = secrets("read", {{"projectId", project}, {"environmentId", environment}});
  // EXPECT rather than ASSERT: the failure is recorded and the answer is returned anyway, so
  // callers comparing it see what went wrong.
  EXPECT_TRUE(a.ok) << a.value.dump();
  return a.value;
}

Json SecretsApp::replace(const std::string& project, const Json& environment, Json values) {
  Answer a =
      secrets("replace", {{"projectId", project}, {"environmentId", environment}, {"values", std::move(values)}});
  EXPECT_TRUE(a.ok) << a.value.dump();
  return a.value;
}

void SecretsApp::remove(Json args) {
  Answer a = secrets("delete", std::move(args));
  EXPECT_TRUE(a.ok) << a.value.dump();
  // A successful delete answers null, not a store name.
  EXPECT_TRUE(a.value.is_null()) << a.value.dump();
}

std::filesystem::path secrets_file(const TempConfigHome& home) { return home.app_dir() / "secrets.json"; }

// The file is read in binary mode so the exact bytes come back, with no newline translation.
std::string read_bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void write_bytes(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::create_directories(file.parent_path());
  // The file is truncated, so the old contents never remain after the new bytes.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

unsigned file_mode(const std::filesystem::path& file) {
  struct stat st {};
  if (stat(file.c_str(), &st) != 0) throw std::runtime_error("cannot stat " + file.string());
  // Masking with 07777 drops the file-type bits and keeps the permission, setuid, setgid and
  // sticky bits: a regular file whose st_mode is 0100600 gives 0600.
  return st.st_mode & 07777;
}

void check_scopes(const std::string& store) {
  // Four scopes over two projects; each case deletes something, then every scope is read back.
  const Json kBaseP1 = {{"token", "t-1"}, {"password", "p-1"}};
  const Json kDevP1 = {{"token", "t-dev"}};
  const Json kProdP1 = {{"key", "k-prod"}};
  const Json kBaseP2 = {{"token", "t-2"}};
  struct Case {
    const char* name;
    Json deletion;                           // the delete call's arguments
    bool base_p1, dev_p1, prod_p1, base_p2;  // which scopes keep their values
  };
  // Each case gives the scopes it should leave intact. For example, "its base variables" deletes
  // with a null environmentId and clears only p1's base scope. The last two cases delete scopes
  // that were never written: this must succeed and remove nothing.
  const Case cases[] = {
      {"the whole project", {{"projectId", "p1"}}, false, false, false, true},
      {"its base variables", {{"projectId", "p1"}, {"environmentId", nullptr}}, false, true, true, true},
      {"one environment", {{"projectId", "p1"}, {"environmentId", "dev"}}, true, false, true, true},
      {"the other project", {{"projectId", "p2"}}, true, true, true, false},
      {"an environment never written", {{"projectId", "p1"}, {"environmentId", "staging"}}, true, true, true, true},
      {"a project never written", {{"projectId", "p3"}}, true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh config home and app for each case, so no case sees another case's writes.
    TempConfigHome home;
    SecretsApp app;
    EXPECT_EQ(plain(app.replace("p1", nullptr, kBaseP1)), plain(Json({{"store", store}})));
    EXPECT_EQ(plain(app.replace("p1", "dev", kDevP1)), plain(Json({{"store", store}})));
    EXPECT_EQ(plain(app.replace("p1", "prod", kProdP1)), plain(Json({{"store", store}})));
    EXPECT_EQ(plain(app.replace("p2", nullptr, kBaseP2)), plain(Json({{"store", store}})));
    // Each scope reads back its own values only.
    EXPECT_EQ(plain(app.read("p1", nullptr)), plain(Json({{"values", kBaseP1}, {"store", store}})));
    EXPECT_EQ(plain(app.read("p1", "dev")), plain(Json({{"values", kDevP1}, {"store", store}})));

    app.remove(c.deletion);
    // A scope that lost its values reads back as an empty map, still tagged with the store name.
    auto expect = [&](bool kept, const Json& values) {
      return Json({{"values", kept ? values : Json::object()}, {"store", store}});
    };
    EXPECT_EQ(plain(app.read("p1", nullptr)), plain(expect(c.base_p1, kBaseP1)));
    EXPECT_EQ(plain(app.read("p1", "dev")), plain(expect(c.dev_p1, kDevP1)));
    EXPECT_EQ(plain(app.read("p1", "prod")), plain(expect(c.prod_p1, kProdP1)));
    EXPECT_EQ(plain(app.read("p2", nullptr)), plain(expect(c.base_p2, kBaseP2)));
  }

  // replace leaves exactly the names it is given; an empty map clears the scope.
  TempConfigHome home;
  SecretsApp app;
  app.replace("p1", "dev", {{"a", "1"}, {"b", "2"}});
  // After the first replace the scope holds {a:1, b:2}. This replace leaves only {b:two, c:3}: it
  // replaces the whole set of names, so a is removed.
  app.replace("p1", "dev", {{"b", "two"}, {"c", "3"}});
  EXPECT_EQ(plain(app.read("p1", "dev")["values"]), plain(Json({{"b", "two"}, {"c", "3"}})));
  app.replace("p1", "dev", Json::object());
  EXPECT_EQ(plain(app.read("p1", "dev")["values"]), plain(Json::object()));
}

void check_odd_values(const std::string& store) {
  TempConfigHome home;
  const Json values = {
      {"quotes", "say \"hi\" and 'bye'"},
      {"newlines", "line one\nline two\r\n\ttabbed"},
      {"backslashes", R"(C:\path\to\{{thing}} \u0041 \n)"},
      {"unicode", "Grüße, 日本語, emoji \xF0\x9F\x94\x91, RTL \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"},
      {"empty", ""},
      {"json", R"({"version":1,"projects":{}})"},
      {"spaces", "  leading and trailing  "},
      {"long", std::string(20000, 'x') + "end"},
      {"name with spaces and \"quotes\"", "v"},
      {"ключ", "значение"},
  };
  {
    // The writing instance lives only in this block, so its exit hooks run before the fresh reader
    // is created.
    SecretsApp app;
    EXPECT_EQ(plain(app.replace("odd \"project\"", "env/with/slashes", values)), plain(Json({{"store", store}})));
  }
  // Read by a fresh instance: nothing is answered from memory.
  SecretsApp app;
  EXPECT_EQ(plain(app.read("odd \"project\"", "env/with/slashes")),
            plain(Json({{"values", values}, {"store", store}})));
}

}  // namespace ostrelan::secrets::test
