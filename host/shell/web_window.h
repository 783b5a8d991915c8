// One top-level window from its manifest definition: a GTK window holding a web view with
// its own content manager (so bridge calls can be told apart by window) and the page loaded.
#pragma once
#include <string>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "core/command_registry.h"
#include "manifest/windows.h"
#include "core/large_string_store.h"

namespace ostrelan::shell {

struct WebWindow {
  std::string label;
  std::string page_uri;           // the packaged page it shows
  GtkWindow* window = nullptr;    // owned by GTK's window list until destroyed
  WebKitWebView* view = nullptr;  // owned by the window
};

struct WindowOptions {
  WebKitWebContext* context = nullptr;
  WebKitWebView* related_view = nullptr;      // share this view's web process when set
  LargeStringStore* large_strings = nullptr;  // for the bridge; required
  bool automation = false;
  bool console_to_stderr = false;
};

WebWindow create_web_window(GtkApplication* app, const manifest::WindowDefinition& definition,
                            const WindowOptions& options, CommandRegistry& registry);

}  // namespace ostrelan::shell
