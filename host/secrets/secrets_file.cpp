#include "secrets/secrets_file.h"

#include <glib.h>

#include <stdexcept>

#include "core/json.h"
#include "db/config_dir.h"
#include "glib/owned.h"
#include "secrets/error_text.h"

namespace ostrelan::secrets {
namespace {

constexpr int kVersion = 1;

// Checks one level of the shape; the reason names where in the file, never what it holds there.
void expect_object(const std::filesystem::path& path, const Json& value, const std::string& where) {
  if (!value.is_object()) throw std::runtime_error(errors::malformed_file(path.string(), where + " is not an object"));
}

}  // namespace

std::filesystem::path secrets_file_path() { return db::app_config_dir() / "secrets.json"; }

Projects load_secrets_file(const std::filesystem::path& path) {
  char* raw = nullptr;
  gsize length = 0;
  GError* raw_error = nullptr;
  if (!g_file_get_contents(path.c_str(), &raw, &length, &raw_error)) {
    glib::Error error(raw_error);
    if (g_error_matches(error.get(), G_FILE_ERROR, G_FILE_ERROR_NOENT)) return {};
    throw std::runtime_error(errors::could_not_read_file(path.string(), error->message));
  }
  glib::Text contents(raw);

  // Parsed without exceptions: the parser's own messages quote the text around a fault, which
  // here would be a secret.
  Json root = Json::parse(contents.get(), contents.get() + length, nullptr, false);
  if (root.is_discarded()) throw std::runtime_error(errors::malformed_file(path.string(), "not JSON"));
  expect_object(path, root, "the file");
  auto version = root.find("version");
  if (version == root.end() || !version->is_number_integer() || version->get<int>() != kVersion)
    throw std::runtime_error(errors::malformed_file(path.string(), "no \"version\": 1"));
  auto projects_json = root.find("projects");
  if (projects_json == root.end()) throw std::runtime_error(errors::malformed_file(path.string(), "no \"projects\""));
  expect_object(path, *projects_json, "\"projects\"");

  Projects projects;
  for (const auto& [project, environments] : projects_json->items()) {
    expect_object(path, environments, "a project");
    for (const auto& [environment, values] : environments.items()) {
      expect_object(path, values, "an environment");
      Values scope;
      for (const auto& [name, value] : values.items()) {
        if (!value.is_string())
          throw std::runtime_error(errors::malformed_file(path.string(), "a value is not a string"));
        scope[name] = value.get<std::string>();
      }
      if (!scope.empty()) projects[project][environment] = std::move(scope);
    }
  }
  return projects;
}

void save_secrets_file(const std::filesystem::path& path, const Projects& projects) {
  Json projects_json = Json::object();
  for (const auto& [project, environments] : projects)
    for (const auto& [environment, values] : environments)
      for (const auto& [name, value] : values) projects_json[project][environment][name] = value;
  Json root = {{"version", kVersion}, {"projects", std::move(projects_json)}};
  std::string text = root.dump(2) + "\n";

  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  if (ec) throw std::runtime_error(errors::could_not_write_file(path.string(), ec.message()));
  // GLib's writer does exactly what a file of secrets needs: the temporary file is opened with
  // O_CREAT|O_EXCL and mode 0600 (never readable by others, not even for a moment), synced, and
  // renamed over the old file, so a crash leaves the old file or the new one, never half of one.
  GError* raw_error = nullptr;
  if (!g_file_set_contents_full(
          path.c_str(), text.data(), static_cast<gssize>(text.size()),
          static_cast<GFileSetContentsFlags>(G_FILE_SET_CONTENTS_CONSISTENT | G_FILE_SET_CONTENTS_DURABLE), 0600,
          &raw_error)) {
    glib::Error error(raw_error);
    throw std::runtime_error(errors::could_not_write_file(path.string(), error->message));
  }
}

bool set_scope(Projects& projects, const Scope& scope, const Values& values) {
  auto project = projects.find(scope.project);
  if (values.empty()) {
    if (project == projects.end() || !project->second.erase(scope.environment)) return false;
    if (project->second.empty()) projects.erase(project);
    return true;
  }
  Values& current = projects[scope.project][scope.environment];
  if (current == values) return false;
  current = values;
  return true;
}

bool erase(Projects& projects, const Target& target) {
  auto project = projects.find(target.project);
  if (project == projects.end()) return false;
  if (!target.environment) {
    projects.erase(project);
    return true;
  }
  if (!project->second.erase(*target.environment)) return false;
  if (project->second.empty()) projects.erase(project);
  return true;
}

}  // namespace ostrelan::secrets
