// The fallback file, where no Secret Service answers: the session bus address points at a socket
// that does not exist, so every call finds no keyring and must use secrets.json.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <optional>
#include <string>

#include "secrets_test_support.h"

namespace ostrelan::secrets::test {
namespace {

// Points the session bus at a socket path that does not exist, so the keyring cannot be reached.
// The variable's previous value is saved first, so TearDown can restore it, or unset it if there
// was none.
class FileStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* old = std::getenv("DBUS_SESSION_BUS_ADDRESS")) old_bus_ = old;
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/ostrelan-test-bus", 1);
  }
  void TearDown() override {
    if (old_bus_)
      setenv("DBUS_SESSION_BUS_ADDRESS", old_bus_->c_str(), 1);
    else
      unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }

 private:
  std::optional<std::string> old_bus_;
};

// Runs the shared round trips, expecting every answer to name the "file" store.
TEST_F(FileStoreTest, ScopesRoundTrip) { check_scopes("file"); }

TEST_F(FileStoreTest, OddValuesRoundTrip) { check_odd_values("file"); }

TEST_F(FileStoreTest, StoreNamesTheFile) {
  TempConfigHome home;
  SecretsApp app;
  Answer a = app.secrets("store", Json::object());
  ASSERT_TRUE(a.ok) << a.value.dump();
  // The answer names both the store and the file's full path under the temporary config home.
  EXPECT_EQ(plain(a.value), plain(Json({{"store", "file"}, {"path", secrets_file(home).string()}})));
  EXPECT_FALSE(std::filesystem::exists(secrets_file(home)));  // asking does not create it
}

TEST_F(FileStoreTest, FileIsTheOwnersOnlyAndTheOnlyPlaceTheValueIs) {
  TempConfigHome home;
  SecretsApp app;
  // Loading the database and creating a table leaves a second file in the app directory, so the
  // scan below has something else to search for the secret.
  ASSERT_TRUE(app.call("sql", "load", {{"db", db::test::kDb}}).ok);
  Answer saved = app.call("sql", "execute",
                          {{"db", db::test::kDb}, {"query", "CREATE TABLE t (x TEXT)"}, {"values", Json::array()}});
  ASSERT_TRUE(saved.ok) << saved.value.dump();
  // A permissive umask: the file's mode must come from how it is created, not from the process.
  mode_t old_umask = umask(0);
  const std::string secret = "s3cret-value-4b1d";
  app.replace("p", "dev", {{"token", secret}});
  umask(old_umask);

  EXPECT_EQ(file_mode(secrets_file(home)), 0600u);
  EXPECT_NE(read_bytes(secrets_file(home)).find(secret), std::string::npos);
  ASSERT_TRUE(std::filesystem::exists(home.db_file()));
  // Every file in the app directory except secrets.json must be free of the secret's bytes.
  for (const auto& entry : std::filesystem::directory_iterator(home.app_dir())) {
    if (entry.path() == secrets_file(home)) continue;
    EXPECT_EQ(read_bytes(entry.path()).find(secret), std::string::npos) << entry.path();
  }
}

TEST_F(FileStoreTest, LooserFileIsTightenedWhenWritten) {
  TempConfigHome home;
  // A valid file with a base-scope value for project p, made readable by group and others.
  write_bytes(secrets_file(home), R"({"version": 1, "projects": {"p": {"": {"kept": "k"}}}})");
  std::filesystem::permissions(secrets_file(home), std::filesystem::perms(0644));
  SecretsApp app;
  // The looser mode does not stop the file from being read.
  EXPECT_EQ(plain(app.read("p", nullptr)["values"]), plain(Json({{"kept", "k"}})));
  // The write goes to p's dev scope. Afterwards the mode must be 0600, and the base value kept
  // from before must still be there.
  app.replace("p", "dev", {{"a", "1"}});
  EXPECT_EQ(file_mode(secrets_file(home)), 0600u);
  EXPECT_EQ(plain(app.read("p", nullptr)["values"]), plain(Json({{"kept", "k"}})));
}

TEST_F(FileStoreTest, MalformedFileIsReportedAndLeftUntouched) {
  const char* secret = "hunter2-in-the-file";
  // Each case has a different structural fault. Two of them embed a secret so the test can check
  // that error messages never echo the file's contents.
  const std::string cases[] = {
      std::string(R"({"version": 1, "projects": {"p": {"": {"token": ")") + secret,  // cut short
      "",
      "[]",
      R"({"projects": {}})",
      R"({"version": 2, "projects": {}})",
      R"({"version": 1})",
      R"({"version": 1, "projects": []})",
      R"({"version": 1, "projects": {"p": []}})",
      R"({"version": 1, "projects": {"p": {"": ["a"]}}})",
      std::string(R"({"version": 1, "projects": {"p": {"": {"token": 42, "other": ")") + secret + "\"}}}}",
  };
  // Each row pairs a command name with its arguments. Even a replace for another project, or one
  // with an empty map, must refuse rather than overwrite a file it cannot parse.
  const Json calls[][2] = {
      {"read", {{"projectId", "p"}, {"environmentId", nullptr}}},
      {"replace", {{"projectId", "p"}, {"environmentId", nullptr}, {"values", {{"token", "new"}}}}},
      {"replace", {{"projectId", "q"}, {"environmentId", "dev"}, {"values", Json::object()}}},
      {"delete", {{"projectId", "p"}}},
  };
  for (const std::string& contents : cases) {
    // Each case gets its own config home, so its file is the only one the calls see.
    TempConfigHome home;
    write_bytes(secrets_file(home), contents);
    SecretsApp app;
    for (const auto& call : calls) {
      SCOPED_TRACE(contents + " / " + call[0].get<std::string>());
      Answer a = app.secrets(call[0].get<std::string>(), call[1]);
      ASSERT_FALSE(a.ok);
      // rfind with position 0 tests only whether the error starts with this prefix; the text in
      // brackets after it is left free.
      EXPECT_EQ(a.error().rfind("The secrets file " + secrets_file(home).string() + " is malformed (", 0), 0u)
          << a.error();
      EXPECT_EQ(a.error().find(secret), std::string::npos) << a.error();
      // The file's bytes must be unchanged after every refused call.
      EXPECT_EQ(read_bytes(secrets_file(home)), contents);
    }
  }
}

TEST_F(FileStoreTest, UnreadableFileIsReported) {
  TempConfigHome home;
  // A directory where the file should be: it can be neither read nor replaced.
  std::filesystem::create_directories(secrets_file(home));
  SecretsApp app;
  Answer a = app.secrets("read", {{"projectId", "p"}, {"environmentId", nullptr}});
  ASSERT_FALSE(a.ok);
  EXPECT_EQ(a.error().rfind("Could not read secrets file " + secrets_file(home).string() + ": ", 0), 0u) << a.error();
}

TEST_F(FileStoreTest, ArgumentErrors) {
  TempConfigHome home;
  SecretsApp app;
  struct Case {
    const char* command;
    Json args;
    const char* error;
  };
  // read requires environmentId, though it may be null. An empty string or a wrong type is
  // refused. delete accepts a missing environmentId and requires only projectId.
  const Case cases[] = {
      {"read",
       {{"environmentId", nullptr}},
       "invalid args `projectId` for command `read`: command read missing required key projectId"},
      {"read",
       {{"projectId", "p"}},
       "invalid args `environmentId` for command `read`: command read missing required key environmentId"},
      {"read",
       {{"projectId", 7}, {"environmentId", nullptr}},
       "invalid args `projectId` for command `read`: invalid type: integer `7`, expected a string"},
      {"read",
       {{"projectId", ""}, {"environmentId", nullptr}},
       "invalid args `projectId` for command `read`: an id must not be empty or contain a NUL character"},
      {"read",
       {{"projectId", std::string("p\0q", 3)}, {"environmentId", nullptr}},
       "invalid args `projectId` for command `read`: an id must not be empty or contain a NUL character"},
      {"read",
       {{"projectId", "p"}, {"environmentId", ""}},
       "invalid args `environmentId` for command `read`: an id must not be empty or contain a NUL character"},
      {"read",
       {{"projectId", "p"}, {"environmentId", false}},
       "invalid args `environmentId` for command `read`: invalid type: boolean `false`, expected a string"},
      {"replace",
       {{"projectId", "p"}, {"environmentId", nullptr}},
       "invalid args `values` for command `replace`: command replace missing required key values"},
      {"replace",
       {{"projectId", "p"}, {"environmentId", nullptr}, {"values", {{"a", 1}}}},
       "invalid args `values` for command `replace`: invalid type: integer `1`, expected a string"},
      {"replace",
       {{"projectId", "p"}, {"environmentId", nullptr}, {"values", Json::array()}},
       "invalid args `values` for command `replace`: invalid type: sequence, expected a map"},
      {"replace",
       {{"projectId", "p"}, {"environmentId", nullptr}, {"values", {{"", "v"}}}},
       "invalid args `values` for command `replace`: a variable name must not be empty or contain a NUL character"},
      {"replace",
       {{"projectId", "p"}, {"environmentId", nullptr}, {"values", {{std::string("a\0b", 3), "v"}}}},
       "invalid args `values` for command `replace`: a variable name must not be empty or contain a NUL character"},
      {"delete",
       {{"environmentId", "dev"}},
       "invalid args `projectId` for command `delete`: command delete missing required key projectId"},
      {"delete",
       {{"projectId", "p"}, {"environmentId", 3}},
       "invalid args `environmentId` for command `delete`: invalid type: integer `3`, expected a string"},
  };
  for (const Case& c : cases) {
    Answer a = app.secrets(c.command, c.args);
    EXPECT_FALSE(a.ok) << c.command << " " << c.args.dump();
    EXPECT_EQ(a.value, c.error) << c.command << " " << c.args.dump();
  }
  // Because every call was refused before anything was written, no secrets file exists afterwards.
  EXPECT_FALSE(std::filesystem::exists(secrets_file(home)));  // nothing was written by a refused call
}

}  // namespace
}  // namespace ostrelan::secrets::test
