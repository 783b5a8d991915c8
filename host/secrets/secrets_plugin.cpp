#include "secrets/secrets_plugin.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "core/args.h"
#include "secrets/error_text.h"
#include "secrets/keyring.h"
#include "secrets/secrets_file.h"

namespace ostrelan::secrets {
namespace {

bool usable_key(const std::string& text) { return !text.empty() && text.find('\0') == std::string::npos; }

std::string read_id(const Args& args, std::string_view key) {
  std::string id = args.required_string(key);
  if (!usable_key(id)) throw ArgumentError(errors::invalid_id(key, args.command()));
  return id;
}

// "" (the base variables) for null; an environment id itself is never empty, so the two never meet.
std::string read_environment(const Args& args) {
  std::optional<std::string> id = args.optional_string("environmentId");
  if (id && !usable_key(*id)) throw ArgumentError(errors::invalid_id("environmentId", args.command()));
  return id.value_or("");
}

// read and replace name their scope in full: a missing environmentId is an error rather than a
// quiet "base", so a caller that forgot it cannot overwrite the base variables.
Scope read_scope(const Args& args) {
  std::string project = read_id(args, "projectId");
  args.required_value("environmentId");
  return Scope{std::move(project), read_environment(args)};
}

const char* store_name(const std::optional<Keyring>& keyring) { return keyring ? "secret-service" : "file"; }

// One call at a time: commands run on a thread pool, and each is a load-edit-save of the file
// and a search-then-write of the keyring that must not interleave with another.
class SecretStore {
 public:
  Json read(const Scope& scope) {
    std::lock_guard lock(mutex_);
    Projects file = load_secrets_file(secrets_file_path());
    std::optional<Keyring> keyring = Keyring::connect();
    Values values = keyring ? keyring->read(scope) : Values{};
    // A scope has entries in the file only when it was written there while the keyring could not
    // be reached, after its last write to the keyring (which clears them from the file). So where
    // both hold a name, the file's value is the newer one.
    if (auto project = file.find(scope.project); project != file.end())
      if (auto in_file = project->second.find(scope.environment); in_file != project->second.end())
        for (const auto& [name, value] : in_file->second) values[name] = value;
    Json answer_values = Json::object();
    for (const auto& [name, value] : values) answer_values[name] = value;
    return {{"values", std::move(answer_values)}, {"store", store_name(keyring)}};
  }

  Json replace(const Scope& scope, const Values& values) {
    std::lock_guard lock(mutex_);
    std::filesystem::path path = secrets_file_path();
    // Loaded first, so a malformed file stops the call before anything changes anywhere.
    Projects file = load_secrets_file(path);
    std::optional<Keyring> keyring = Keyring::connect();
    if (keyring) {
      keyring->replace(scope, values);
      // The keyring now holds the whole scope; what the file kept of it is stale and must not win.
      if (erase(file, Target{scope.project, scope.environment})) save_secrets_file(path, file);
    } else if (set_scope(file, scope, values)) {
      save_secrets_file(path, file);
    }
    return {{"store", store_name(keyring)}};
  }

  void erase_target(const Target& target) {
    std::lock_guard lock(mutex_);
    std::filesystem::path path = secrets_file_path();
    Projects file = load_secrets_file(path);
    if (std::optional<Keyring> keyring = Keyring::connect()) keyring->erase(target);
    if (erase(file, target)) save_secrets_file(path, file);
  }

  Json store() {
    std::lock_guard lock(mutex_);
    std::optional<Keyring> keyring = Keyring::connect();
    return {{"store", store_name(keyring)}, {"path", secrets_file_path().string()}};
  }

 private:
  std::mutex mutex_;
};

}  // namespace

Plugin secrets_plugin() {
  auto store = std::make_shared<SecretStore>();
  Plugin plugin;
  plugin.name = "secrets";
  plugin.commands = {
      {"read",
       [store](const Json& json, Reply reply) {
         Args args(json, "read");
         reply(Answer::success(store->read(read_scope(args))));
       }},
      {"replace",
       [store](const Json& json, Reply reply) {
         Args args(json, "replace");
         Scope scope = read_scope(args);
         Values values;
         Json given = args.required_string_map("values");
         for (const auto& [name, value] : given.items()) {
           if (!usable_key(name)) throw ArgumentError(errors::invalid_name("values", "replace"));
           values[name] = value.get<std::string>();
         }
         reply(Answer::success(store->replace(scope, values)));
       }},
      {"delete",
       [store](const Json& json, Reply reply) {
         Args args(json, "delete");
         Target target{read_id(args, "projectId"), std::nullopt};
         // Without the key the whole project goes; with null only its base variables.
         if (json.is_object() && json.contains("environmentId")) target.environment = read_environment(args);
         store->erase_target(target);
         reply(Answer::success(nullptr));
       }},
      {"store", [store](const Json&, Reply reply) { reply(Answer::success(store->store())); }},
  };
  // libsecret keeps one shared connection for the life of the process; give it back at exit.
  plugin.on_exit = disconnect_keyring;
  return plugin;
}

}  // namespace ostrelan::secrets
