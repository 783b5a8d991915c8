#include "shell/shell.h"

#include <cstdlib>
#include <string>

#include "manifest/identity.h"
#include "manifest/windows.h"
#include "shell/asset_scheme.h"
#include "shell/automation.h"
#include "shell/gtk_app_handle.h"
#include "shell/web_window.h"

namespace ostrelan::shell {
namespace {

struct ShellState {
  CommandRegistry* registry;
  GtkAppHandle* handle;
  ShellOptions options;
  WebKitWebContext* context = nullptr;
  WebKitWebView* main_view = nullptr;
  bool activated = false;
};

void on_view_close(WebKitWebView* view, gpointer) {
  // window.close() or the automation session ending: the window goes with its view.
  GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view));
  if (GTK_IS_WINDOW(top)) gtk_widget_destroy(top);
}

void on_activate(GtkApplication* app, gpointer data) {
  auto* state = static_cast<ShellState*>(data);
  if (state->activated) return;
  state->activated = true;

  state->context = webkit_web_context_new();
  register_asset_scheme(state->context);
  if (state->options.automation) enable_automation(state->context, &state->main_view);

  WindowOptions options;
  options.context = state->context;
  options.automation = state->options.automation;
  options.console_to_stderr = state->options.automation || std::getenv("OSTRELAN_CONSOLE") != nullptr;

  GtkWindow* main_window = nullptr;
  GtkWindow* splash_window = nullptr;
  for (const auto& def : manifest::windows()) {
    WebWindow w = create_web_window(app, def, options, *state->registry);
    g_signal_connect(w.view, "close", G_CALLBACK(on_view_close), nullptr);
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

}  // namespace

int run_shell(CommandRegistry& registry, GtkAppHandle& handle, const ShellOptions& options) {
  ShellState state{&registry, &handle, options};
  GtkApplication* app =
      gtk_application_new(std::string(manifest::kIdentifier).c_str(), G_APPLICATION_NON_UNIQUE);
  g_signal_connect(app, "activate", G_CALLBACK(on_activate), &state);
  int status = g_application_run(G_APPLICATION(app), 0, nullptr);
  g_object_unref(app);
  if (state.context) g_object_unref(state.context);
  return status;
}

}  // namespace ostrelan::shell
