// The desktop's Secret Service, reached through libsecret: one item per secret variable in the
// default collection, under the schema "<app id>.Variable" with the string attributes project,
// environment ("" for base variables) and name. Every call ends within a fixed time limit.
#pragma once
#include <optional>

#include "glib/owned.h"
#include "secrets/scope.h"

typedef struct _SecretService SecretService;

namespace ostrelan::secrets {

class Keyring {
 public:
  // The Secret Service with a session open, or none when none can be reached: no session bus,
  // nothing on the bus that answers as one, or no answer in time.
  static std::optional<Keyring> connect();

  // The values of one scope, unlocking the collection first when it is locked (which may show
  // the desktop's unlock prompt).
  Values read(const Scope& scope);
  // Afterwards the scope holds exactly `values`: each stored (replacing an item of the same
  // name), then the items of other names deleted, so a failure midway loses nothing.
  void replace(const Scope& scope, const Values& values);
  void erase(const Target& target);

 private:
  explicit Keyring(glib::Object<SecretService> service) : service_(std::move(service)) {}
  glib::Object<SecretService> service_;
};

// Drops libsecret's shared connection; the next connect() opens a new one. For the exit hook.
void disconnect_keyring();

}  // namespace ostrelan::secrets
