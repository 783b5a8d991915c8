// The "secrets" plugin: the values of secret variables, kept out of the database. They live in the
// desktop's Secret Service when one answers, otherwise in secrets.json beside the database (mode
// 0600); every answer says which store is in use so the interface can tell the user.
//   read    {projectId, environmentId: string|null}           -> {values: {name: value}, store}
//   replace {projectId, environmentId: string|null, values}   -> {store}
//   delete  {projectId, environmentId?: string|null}          -> null (no environmentId: the whole project)
//   store   {}                                                -> {store, path}
// with store "secret-service" or "file".
#pragma once
#include "core/plugin.h"

namespace ostrelan::secrets {

Plugin secrets_plugin();

}  // namespace ostrelan::secrets
