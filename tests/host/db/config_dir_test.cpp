// Where the database file goes: XDG_CONFIG_HOME only when absolute, else ~/.config, looked up
// again on every load, and the directory created on demand.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "db/config_dir.h"
#include "db/db_error.h"
#include "db_test_support.h"

namespace ostrelan::db::test {
namespace {

// Each test gets a fresh TempConfigHome, so environment changes and created directories end with
// the test.
class ConfigDirTest : public ::testing::Test {
 protected:
  TempConfigHome home;
};

TEST_F(ConfigDirTest, BaseDirectoryFollowsTheEnvironment) {
  struct Case {
    const char* name;
    std::optional<std::string> xdg;
    std::filesystem::path expected;
  };
  // The fallback expected for every XDG value that is not absolute: HOME/.config plus the app
  // directory.
  const std::filesystem::path from_home = home.home() / ".config" / "dev.pelloric.ostrelan";
  // Only an absolute path is used as given. Relative, dot-relative and empty values, like an unset
  // variable, all fall back to HOME.
  const Case cases[] = {
      {"absolute", (home.root() / "xdg").string(), home.root() / "xdg" / "dev.pelloric.ostrelan"},
      {"relative", std::string("relative/config"), from_home},
      {"dot-relative", std::string("./config"), from_home},
      {"empty", std::string(""), from_home},
      {"unset", std::nullopt, from_home},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.xdg)
      setenv("XDG_CONFIG_HOME", c.xdg->c_str(), 1);
    else
      unsetenv("XDG_CONFIG_HOME");
    // Called after each environment change, so app_config_dir must read the environment on every
    // call.
    EXPECT_EQ(app_config_dir(), c.expected);
  }
}

TEST_F(ConfigDirTest, RelativeXdgConfigHomeIsIgnoredByLoad) {
  const auto cwd = std::filesystem::current_path();
  // The working directory moves into the temp root, so a relative value that was used anyway would
  // create root/relative, which the last check looks for.
  std::filesystem::current_path(home.root());
  setenv("XDG_CONFIG_HOME", "relative", 1);
  SqlApp app;
  Answer a = app.load();
  // Restored before the ASSERT, which would otherwise return early and leave the process inside a
  // directory the fixture deletes.
  std::filesystem::current_path(cwd);
  ASSERT_TRUE(a.ok) << a.value;
  EXPECT_TRUE(std::filesystem::is_regular_file(home.home() / ".config" / "dev.pelloric.ostrelan" / "ostrelan.db"));
  EXPECT_FALSE(std::filesystem::exists(home.root() / "relative"));
}

TEST_F(ConfigDirTest, EachLoadResolvesTheDirectoryAgain) {
  SqlApp app(kNoMigrations);
  ASSERT_TRUE(app.load("sqlite:one.db").ok);
  const auto second = home.root() / "second-config";
  // The same SqlApp, with XDG changed between loads. two.db must land under the new directory and
  // one.db under the old one.
  setenv("XDG_CONFIG_HOME", second.c_str(), 1);
  ASSERT_TRUE(app.load("sqlite:two.db").ok);
  EXPECT_TRUE(std::filesystem::exists(home.app_dir() / "one.db"));
  EXPECT_TRUE(std::filesystem::exists(second / "dev.pelloric.ostrelan" / "two.db"));
  EXPECT_FALSE(std::filesystem::exists(home.app_dir() / "two.db"));
}

TEST_F(ConfigDirTest, DirectoryThatCannotBeCreatedFailsTheLoad) {
  // A regular file stands where the base directory should be, so creating the app directory
  // beneath it fails.
  std::ofstream(home.root() / "a-file").put('x');
  setenv("XDG_CONFIG_HOME", (home.root() / "a-file").c_str(), 1);
  // ensure_app_config_dir throws DbError itself. load turns that failure into an error answer.
  EXPECT_THROW(ensure_app_config_dir(), DbError);
  SqlApp app;
  Answer a = app.load();
  ASSERT_FALSE(a.ok);
  EXPECT_EQ(a.error(), "Couldn't create app config dir");
  // The list is still pending: once the directory can be made, the first load migrates.
  setenv("XDG_CONFIG_HOME", home.config_home().c_str(), 1);
  ASSERT_TRUE(app.load().ok);
  // The eight settings rows come from the default migrations, which shows they ran on this later
  // load.
  EXPECT_EQ(app.rows("SELECT count(*) AS n FROM settings")[0]["n"], 8);
}

TEST_F(ConfigDirTest, FileThatCannotBeOpenedKeepsMigrationsPending) {
  // A directory at the database path makes SQLite's open fail with code 14.
  std::filesystem::create_directories(home.db_file());  // a directory where the file should be
  SqlApp app;
  Answer a = app.load();
  ASSERT_FALSE(a.ok);
  EXPECT_EQ(a.error(), "error returned from database: (code: 14) unable to open database file");
  std::filesystem::remove(home.db_file());
  ASSERT_TRUE(app.load().ok);
  // All migrations are recorded only after the second load, so the failed open marked none of them
  // as applied.
  EXPECT_EQ(app.rows("SELECT count(*) AS n FROM " + kHistory)[0]["n"], ostrelan_migrations().size());
}

}  // namespace
}  // namespace ostrelan::db::test
