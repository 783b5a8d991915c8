#include "shell/shell.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "glib/owned.h"
#include "manifest/identity.h"
#include "manifest/windows.h"
#include "shell/asset_scheme.h"
#include "shell/automation.h"
#include "shell/gtk_app_handle.h"
#include "shell/page_recovery.h"
#include "shell/web_window.h"

namespace ostrelan::shell {
namespace {

// The status of a run that ended because its page kept dying: a failure while running, like
// the other fatal ones.
constexpr int kPageKeptDyingStatus = 101;

// How often the strings kept for pages are swept: those of a page that went, or that no page
// came for within their time, give their memory back even while no call comes.
constexpr guint kSweepSeconds = 30;

struct ShellState {
  CommandRegistry* registry = nullptr;
  GtkAppHandle* handle = nullptr;
  LargeStringStore* large_strings = nullptr;
  ShellOptions options;
  glib::Object<WebKitWebContext> context;
  WebKitWebView* main_view = nullptr;  // read by the automation session; owned by its window
  std::unique_ptr<PageRecovery> recovery;
  bool activated = false;
};

void on_view_close(WebKitWebView* view, gpointer) {
  // window.close() or the automation session ending: the window goes with its view.
  GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view));
  if (GTK_IS_WINDOW(top)) gtk_widget_destroy(top);
}

// Ends the program the usual way: the application stops when its last window is gone.
void close_all_windows(GtkApplication* app) {
  std::vector<GtkWidget*> windows;  // destroying a window changes the application's list
  for (GList* w = gtk_application_get_windows(app); w; w = w->next) windows.push_back(GTK_WIDGET(w->data));
  for (GtkWidget* window : windows) gtk_widget_destroy(window);
}

void on_activate(GtkApplication* app, gpointer data) {
  auto* state = static_cast<ShellState*>(data);
  if (state->activated) {
    // Started again while running: the second start has handed over to us and exits.
    state->handle->present();
    return;
  }
  state->activated = true;

  state->context = glib::Object<WebKitWebContext>(webkit_web_context_new());
  register_asset_scheme(state->context.get());
  if (state->options.automation) enable_automation(state->context.get(), &state->main_view);
  state->recovery = std::make_unique<PageRecovery>([app] { close_all_windows(app); });

  WindowOptions options;
  options.context = state->context.get();
  options.automation = state->options.automation;
  options.large_strings = state->large_strings;
  options.console_to_stderr = state->options.automation || std::getenv("OSTRELAN_CONSOLE") != nullptr;

  GtkWindow* main_window = nullptr;
  GtkWindow* splash_window = nullptr;
  for (const auto& def : manifest::windows()) {
    WebWindow w = create_web_window(app, def, options, *state->registry);
    g_signal_connect(w.view, "close", G_CALLBACK(on_view_close), nullptr);
    state->recovery->watch(w.view, w.label, w.page_uri,
                           def.splash ? PageRecovery::Role::transient : PageRecovery::Role::interface);
    if (def.label == manifest::kMainLabel) {
      main_window = w.window;
      state->main_view = w.view;
      options.related_view = w.view;  // the splash page shares the main view's web process
    } else if (def.label == manifest::kSplashLabel) {
      splash_window = w.window;
    }
  }
  state->handle->set_windows(main_window, splash_window);
}

gboolean sweep(gpointer store) {
  static_cast<LargeStringStore*>(store)->drop_stale();
  return G_SOURCE_CONTINUE;
}

}  // namespace

int run_shell(CommandRegistry& registry, GtkAppHandle& handle, LargeStringStore& large_strings,
              const ShellOptions& options) {
  ShellState state;
  state.registry = &registry;
  state.handle = &handle;
  state.large_strings = &large_strings;
  state.options = options;
  // One running copy per user session, so two never share the database file: a second start
  // hands over to the first and exits 0. GApplication does this through the D-Bus session bus;
  // without one it runs on its own. The automation hook stays apart, so a test never drives a
  // copy someone else started.
  GApplicationFlags flags = options.automation ? G_APPLICATION_NON_UNIQUE : G_APPLICATION_DEFAULT_FLAGS;
  glib::Object<GtkApplication> app(gtk_application_new(std::string(manifest::kIdentifier).c_str(), flags));
  g_signal_connect(app.get(), "activate", G_CALLBACK(on_activate), &state);
  guint sweeper = g_timeout_add_seconds(kSweepSeconds, sweep, &large_strings);
  int status = g_application_run(G_APPLICATION(app.get()), 0, nullptr);
  g_source_remove(sweeper);
  if (state.recovery && state.recovery->gave_up()) status = kPageKeptDyingStatus;
  return status;
}

}  // namespace ostrelan::shell
