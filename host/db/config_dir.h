// Where the application's database files live: the user's configuration base directory joined
// with the application identifier. Looked up on every call, never cached, so the environment
// in force at the time of a load decides.
#pragma once
#include <filesystem>

namespace ostrelan::db {

// $XDG_CONFIG_HOME when it is set and absolute, otherwise the home directory's .config, then
// dev.pelloric.ostrelan below it. Throws DbError("No App config path was found!") without a home.
std::filesystem::path app_config_dir();

// app_config_dir(), created with any missing parents.
// Throws DbError("Couldn't create app config dir") when that fails.
std::filesystem::path ensure_app_config_dir();

}  // namespace ostrelan::db
