/*
 * Finds the directory for database files: an absolute $XDG_CONFIG_HOME wins, else the home
 * directory (from $HOME or the password database) plus .config, with the application identifier
 * appended; ensure_app_config_dir then creates it.
 */
#include "db/config_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <system_error>
#include <vector>

#include "db/db_error.h"
#include "db/error_text.h"
#include "manifest/identity.h"

namespace ostrelan::db {
namespace {

std::optional<std::filesystem::path> absolute_env(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return std::nullopt;
  std::filesystem::path p(value);
  // A relative value is ignored as if unset, so the result never depends on the current directory.
  if (!p.is_absolute()) return std::nullopt;
  return p;
}

std::optional<std::filesystem::path> home_dir() {
  if (auto home = absolute_env("HOME")) return home;
  // No usable $HOME: fall back to the password database, as a login shell would.
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf may answer -1 when there is no fixed limit; 16384 bytes is used then.
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
    return std::nullopt;
  std::filesystem::path p(found->pw_dir);
  if (!p.is_absolute()) return std::nullopt;
  return p;
}

}  // namespace

std::filesystem::path app_config_dir() {
  std::optional<std::filesystem::path> base = absolute_env("XDG_CONFIG_HOME");
  if (!base) {
    auto home = home_dir();
    if (!home) throw DbError(errors::kNoConfigPath);
    base = *home / ".config";
  }
  return *base / std::string(manifest::kIdentifier);
}

std::filesystem::path ensure_app_config_dir() {
  std::filesystem::path dir = app_config_dir();
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // create_directories reports through ec instead of throwing; is_directory also refuses a path
  // that exists as a plain file.
  if (ec || !std::filesystem::is_directory(dir)) throw DbError(errors::kConfigDirNotCreated);
  return dir;
}

}  // namespace ostrelan::db
