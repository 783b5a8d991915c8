// The fallback store for secret values, used where no Secret Service answers: secrets.json in the
// application's configuration directory, beside the database, readable and writable by its owner
// only. Shape: {"version": 1, "projects": {"<project>": {"<environment or ''>": {"<name>": "<value>"}}}}.
// Callers serialize access (one load-edit-save at a time).
#pragma once
#include <filesystem>
#include <map>
#include <string>

#include "secrets/scope.h"

namespace ostrelan::secrets {

using Projects = std::map<std::string, std::map<std::string, Values>>;  // project -> environment -> values

// app_config_dir()/secrets.json, whether or not it exists.
std::filesystem::path secrets_file_path();

// The whole file; a missing file is an empty one. Throws with a text naming the file when it cannot
// be read or is not of the shape above (never reporting any of its contents).
Projects load_secrets_file(const std::filesystem::path& path);

// Replaces the file with `projects` atomically: a temporary file in the same directory, created with
// mode 0600, written and synced, then renamed over the old one (which so loses any looser mode).
void save_secrets_file(const std::filesystem::path& path, const Projects& projects);

// Edits of the loaded form. Each answers whether anything changed, so an unchanged file is not
// written again. An empty scope or project is dropped rather than kept as an empty object.
bool set_scope(Projects& projects, const Scope& scope, const Values& values);
bool erase(Projects& projects, const Target& target);

}  // namespace ostrelan::secrets
