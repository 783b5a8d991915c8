// Ostrelan's entry point: registers the plugins and host commands, then runs the windows'
// main loop until the last window is gone. The only accepted argument is the test hook
// --automation (passed by WebKitWebDriver).
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/assemble.h"
#include "response_body/tree_search.h"
#include "core/large_string_store.h"
#include "core/thread_pool.h"
#include "http/curl_global.h"
#include "http/io_loop.h"
#include "manifest/identity.h"
#include "shell/gtk_app_handle.h"
#include "shell/shell.h"
#include "manifest/capabilities.h"

namespace {

[[noreturn]] void fatal(const char* what) {
  std::fprintf(stderr, "Ostrelan: error while running the application: %s\n", what);
  std::fflush(stderr);
  std::_Exit(101);
}

}  // namespace

int main(int argc, char** argv) {
  ostrelan::shell::ShellOptions options;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--automation") == 0) {
      options.automation = true;
    } else {
      fatal((std::string("unknown argument ") + argv[i] + " (Ostrelan takes no options)").c_str());
    }
  }
  // The windows' class (WM_CLASS on X11, the app id on Wayland) is the application identifier,
  // the name of the installed launcher entry and icon, so docks group the windows under it.
  const std::string identifier(ostrelan::manifest::kIdentifier);
  g_set_prgname(identifier.c_str());
  if (!gtk_init_check(nullptr, nullptr)) {
    const char* display = std::getenv("DISPLAY");
    std::string reason = std::string("cannot open display: ") + (display ? display : "(DISPLAY is not set)");
    fatal(reason.c_str());
  }
  gdk_set_program_class(identifier.c_str());

  int status = 0;
  {
    ostrelan::http::CurlGlobal curl;  // before any thread that uses libcurl, gone after its last handle
    // Each outlives what is built after it: a command still queued on the pool at exit finds the
    // loop it submits to, which by then answers it at once.
    ostrelan::KeptBodies kept_bodies;
    ostrelan::response_body::KeptTrees kept_trees(kept_bodies);
    ostrelan::response_body::BodySearches body_searches = ostrelan::response_body::searches_over(kept_trees);
    ostrelan::http::IoLoop io_loop;
    ostrelan::LargeStringStore large_strings;
    ostrelan::ThreadPool pool;
    ostrelan::CommandRegistry registry(pool, ostrelan::manifest::allows_call);
    ostrelan::shell::GtkAppHandle app;
    ostrelan::assemble_commands(registry, app, {io_loop, large_strings, kept_bodies, kept_trees, body_searches});
    status = ostrelan::shell::run_shell(registry, app, large_strings, options);
    // The windows are gone, so no call comes in any more: requests still in flight answer now
    // (to nobody), and no transfer outlives the program.
    io_loop.stop();
    registry.run_exit_hooks();
  }
  return status;
}
