// The command bridge of one web view: the page posts the text of a call (core/call_format.h) to
// the kBridgeHandler message handler and gets a promise. Each call is read, checked and run by the
// command registry off the main thread; its answer is handed back to the page on the main loop,
// or dropped if that page has gone in the meantime (view destroyed, page reloaded, page process
// dead). A call nested deeper than the JSON depth limit is refused before it is built.
#pragma once
#include <string>

#include <webkit2/webkit2.h>

#include "core/command_registry.h"
#include "core/large_string_store.h"
#include "manifest/page_contract.h"

namespace ostrelan::shell {

inline constexpr const char* kBridgeHandlerName = manifest::kBridgeHandler;

// Installs the bridge on `view`'s own user content manager. `window_label` names the calling window;
// `large_strings` keeps the strings answered apart, and must outlive the view.
void attach_bridge(WebKitWebView* view, WebKitUserContentManager* manager, const std::string& window_label,
                   CommandRegistry& registry, LargeStringStore& large_strings);

}  // namespace ostrelan::shell
