// Registers the app's own URI scheme on a web context and answers every request on it from
// the packaged assets. Must run before any web view of the context exists.
#pragma once
#include <webkit2/webkit2.h>

namespace ostrelan::shell {

void register_asset_scheme(WebKitWebContext* context);

}  // namespace ostrelan::shell
