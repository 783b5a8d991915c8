// The GTK side of the application: creates the windows of the manifest, serves the packaged
// pages, connects each view's bridge, and runs the main loop until the last window is gone.
#pragma once
#include "core/command_registry.h"
#include "core/large_string_store.h"

namespace ostrelan::shell {

struct ShellOptions {
  bool automation = false;  // let WebKitWebDriver drive the main view (test hook)
};

// Runs on the main thread after gtk_init_check succeeded. `handle` is the one host commands use
// to reach the windows; it stays valid until run_shell returns. `large_strings` keeps the strings
// the windows' pages take apart (the registry's piece command hands them out); it is swept while
// the windows run.
class GtkAppHandle;
int run_shell(CommandRegistry& registry, GtkAppHandle& handle, LargeStringStore& large_strings,
              const ShellOptions& options);

}  // namespace ostrelan::shell
