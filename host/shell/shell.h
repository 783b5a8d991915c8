// The GTK side of the application: creates the windows of the manifest, serves the packaged
// pages, connects each view's bridge, and runs the main loop until the last window is gone.
#pragma once
#include "core/command_registry.h"

namespace ostrelan::shell {

struct ShellOptions {
  bool automation = false;  // let WebKitWebDriver drive the main view (test hook)
};

// Runs on the main thread after gtk_init_check succeeded. `app_handle_out` receives the handle
// host commands use to reach the windows; it stays valid until run_shell returns.
class GtkAppHandle;
int run_shell(CommandRegistry& registry, GtkAppHandle& handle, const ShellOptions& options);

}  // namespace ostrelan::shell
