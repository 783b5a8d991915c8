#include "secrets/keyring.h"

#include <libsecret/secret.h>

#include <chrono>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>

#include "manifest/identity.h"
#include "secrets/deadline.h"
#include "secrets/error_text.h"

namespace ostrelan::secrets {
namespace {

using namespace std::chrono_literals;
using Secret = glib::Owned<SecretValue, secret_value_unref>;

// Connecting means reaching the session bus, having the service started by D-Bus activation if it
// is not running, and opening an encrypted session: well under a second on a working desktop. A
// service that takes longer than this is not one to keep a person waiting on, so it counts as
// unreachable and the file is used.
constexpr std::chrono::seconds kConnectLimit = 10s;
// The work itself may wait for a person: a locked collection shows the desktop's unlock prompt
// inside the search or the store, and typing a password takes a while. Each D-Bus call still
// gives up on its own after GDBus's 25 s reply timeout, so a hung service is reported long before
// this; the limit is there for a prompt nobody answers.
constexpr std::chrono::seconds kCallLimit = 120s;

const SecretSchema& schema() {
  static const std::string name = std::string(manifest::kIdentifier) + ".Variable";
  static const SecretSchema value = [] {
    SecretSchema s{};
    s.name = name.c_str();
    s.flags = SECRET_SCHEMA_NONE;  // so searches match our own items only (libsecret adds xdg:schema)
    s.attributes[0] = {"project", SECRET_SCHEMA_ATTRIBUTE_STRING};
    s.attributes[1] = {"environment", SECRET_SCHEMA_ATTRIBUTE_STRING};
    s.attributes[2] = {"name", SECRET_SCHEMA_ATTRIBUTE_STRING};
    return s;
  }();
  return value;
}

// Borrows the strings: they must outlive the table.
glib::HashTable attributes(std::initializer_list<std::pair<const char*, const std::string*>> pairs) {
  glib::HashTable table(g_hash_table_new(g_str_hash, g_str_equal));
  for (const auto& [key, value] : pairs)
    g_hash_table_insert(table.get(), const_cast<char*>(key), const_cast<char*>(value->c_str()));
  return table;
}

glib::HashTable attributes(const Target& target) {
  if (target.environment) return attributes({{"project", &target.project}, {"environment", &*target.environment}});
  return attributes({{"project", &target.project}});
}

[[noreturn]] void fail(GError* raw_error, const Deadline& deadline, std::string_view action) {
  glib::Error error(raw_error);
  if (g_error_matches(error.get(), SECRET_ERROR, SECRET_ERROR_IS_LOCKED)) throw std::runtime_error(errors::kLocked);
  // Anything else may mean the connection went stale (the service restarted, its session is
  // gone): start afresh on the next call instead of failing the same way until the app restarts.
  secret_service_disconnect();
  if (deadline.expired()) throw std::runtime_error(errors::keyring_timed_out(deadline.limit()));
  if (g_dbus_error_is_remote_error(error.get())) g_dbus_error_strip_remote_error(error.get());
  throw std::runtime_error(errors::keyring_failed(action, error->message));
}

// Every item that matches, locked ones unlocked first; an item still locked afterwards (the prompt
// was dismissed) is an error, since its value can be neither read nor safely left behind.
glib::ObjectList search(SecretService* service, GHashTable* match, int flags, const Deadline& deadline) {
  GError* error = nullptr;
  glib::ObjectList items(secret_service_search_sync(
      service, &schema(), match, static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | SECRET_SEARCH_UNLOCK | flags),
      deadline.cancellable(), &error));
  if (error) fail(error, deadline, "search for secrets");
  for (GList* l = items.get(); l; l = l->next)
    if (secret_item_get_locked(SECRET_ITEM(l->data))) throw std::runtime_error(errors::kLocked);
  return items;
}

std::string item_name(SecretItem* item) {
  glib::HashTable item_attributes(secret_item_get_attributes(item));
  auto* name = static_cast<const char*>(g_hash_table_lookup(item_attributes.get(), "name"));
  return name ? name : "";
}

}  // namespace

std::optional<Keyring> Keyring::connect() {
  Deadline deadline(kConnectLimit);
  GError* raw_error = nullptr;
  // libsecret's shared instance: one session for the life of the program, not one per call.
  SecretService* service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, deadline.cancellable(), &raw_error);
  glib::Error error(raw_error);
  if (!service) {
    secret_service_disconnect();  // in case a half-opened instance stayed cached
    return std::nullopt;
  }
  return Keyring(glib::Object<SecretService>(service));
}

Values Keyring::read(const Scope& scope) {
  Deadline deadline(kCallLimit);
  glib::HashTable match = attributes({{"project", &scope.project}, {"environment", &scope.environment}});
  glib::ObjectList items = search(service_.get(), match.get(), SECRET_SEARCH_LOAD_SECRETS, deadline);
  Values values;
  for (GList* l = items.get(); l; l = l->next) {
    auto* item = SECRET_ITEM(l->data);
    std::string name = item_name(item);
    if (name.empty()) continue;  // not written by us: every item we write has a name
    Secret secret(secret_item_get_secret(item));
    if (!secret) throw std::runtime_error(errors::kLocked);
    gsize length = 0;
    const gchar* bytes = secret_value_get(secret.get(), &length);
    values[name] = std::string(bytes, length);  // by length: a value may hold any byte
  }
  return values;
}

void Keyring::replace(const Scope& scope, const Values& values) {
  Deadline deadline(kCallLimit);
  glib::HashTable match = attributes({{"project", &scope.project}, {"environment", &scope.environment}});
  glib::ObjectList existing = search(service_.get(), match.get(), SECRET_SEARCH_NONE, deadline);

  for (const auto& [name, value] : values) {
    glib::HashTable item_attributes =
        attributes({{"project", &scope.project}, {"environment", &scope.environment}, {"name", &name}});
    std::string label = std::string(manifest::kProductName) + " variable " + name;
    Secret secret(secret_value_new(value.data(), static_cast<gssize>(value.size()), "text/plain"));
    GError* error = nullptr;
    if (!secret_service_store_sync(service_.get(), &schema(), item_attributes.get(), SECRET_COLLECTION_DEFAULT,
                                   label.c_str(), secret.get(), deadline.cancellable(), &error))
      fail(error, deadline, "store a secret");
  }
  for (GList* l = existing.get(); l; l = l->next) {
    auto* item = SECRET_ITEM(l->data);
    if (values.count(item_name(item))) continue;
    GError* error = nullptr;
    if (!secret_item_delete_sync(item, deadline.cancellable(), &error)) fail(error, deadline, "delete a secret");
  }
}

void Keyring::erase(const Target& target) {
  Deadline deadline(kCallLimit);
  glib::HashTable match = attributes(target);
  glib::ObjectList items = search(service_.get(), match.get(), SECRET_SEARCH_NONE, deadline);
  for (GList* l = items.get(); l; l = l->next) {
    GError* error = nullptr;
    if (!secret_item_delete_sync(SECRET_ITEM(l->data), deadline.cancellable(), &error))
      fail(error, deadline, "delete a secret");
  }
}

void disconnect_keyring() { secret_service_disconnect(); }

}  // namespace ostrelan::secrets
