// Keeps foreign content away from the bridge: every frame of a page sees the message handler,
// so frames from anywhere but our own scheme are refused, and pages cannot open new windows.
#pragma once
#include <webkit2/webkit2.h>

namespace ostrelan::shell {

void guard_navigation(WebKitWebView* view);

}  // namespace ostrelan::shell
