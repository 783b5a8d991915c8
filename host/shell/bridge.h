// The command bridge of one web view: the page posts a JSON string {cmd, args} to the
// kBridgeHandler message handler and gets a promise. Each call is checked and run by the command
// registry off the main thread; its answer is handed back to the page on the main loop, or dropped
// if that page has gone in the meantime (view destroyed, page reloaded, page process dead). A call
// nested deeper than the JSON depth limit is refused before it is built.
//
// A call that carries "largeStrings": true is answered {"value": result, "largeStrings": [{path, id,
// pieces}]}: each string of the result of 1 MiB or more is null at its path, and the page takes
// its text in pieces, each with a call {"largeString": id, "piece": index} answered with that
// piece's text (see large_strings.h). Other calls get the result itself.
//
// A call that carries "answerAsText": true gets that answer as its JSON text, a string the page
// parses. A script value built from the answer is made in this process and copied into the page's
// item by item, which costs far more than one string and the page's own parse: 0.8 s against
// 0.1 s for the 5,000 rows of a large project's requests.
#pragma once
#include <string>

#include <webkit2/webkit2.h>

#include "core/command_registry.h"
#include "shell/large_string_store.h"
#include "manifest/page_contract.h"

namespace ostrelan::shell {

inline constexpr const char* kBridgeHandlerName = manifest::kBridgeHandler;

// Installs the bridge on `view`'s own user content manager. `window_label` names the calling window;
// `large_strings` keeps the strings answered apart, and must outlive the view.
void attach_bridge(WebKitWebView* view, WebKitUserContentManager* manager, const std::string& window_label,
                   CommandRegistry& registry, LargeStringStore& large_strings);

}  // namespace ostrelan::shell
