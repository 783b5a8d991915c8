// Lets WebKitWebDriver drive the application (only with --automation): the driver's session
// is answered with the main window's view.
#pragma once
#include <webkit2/webkit2.h>

namespace ostrelan::shell {

// Call before any view exists. `main_view` is read when the session asks for a view.
void enable_automation(WebKitWebContext* context, WebKitWebView** main_view);

}  // namespace ostrelan::shell
