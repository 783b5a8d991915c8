// Registers the plugins (sql, opener, http, app, secrets, in that order) and the host's own commands.
// The GUI and the headless harness both build their registry here, so they answer alike.
#pragma once
#include "app/app_handle.h"
#include "core/command_registry.h"

namespace ostrelan {

void assemble_commands(CommandRegistry& registry, AppHandle& app);

}  // namespace ostrelan
