// The phases of a call, for the record's `timing` when the caller asks for it: how long the
// redirects before the final hop took, then the final hop's name lookup, connect, TLS handshake,
// wait for the first byte and download, each a duration in milliseconds, so they lie end to end
// on one time line; with the whole call's time and the body bytes received.
#pragma once
#include <curl/curl.h>

#include <chrono>

#include "core/json.h"

namespace ostrelan::http {

// Read from the final hop's handle once its transfer has ended. `redirects` is the time spent
// in the hops before it (zero without redirects).
Json call_timing(CURL* final_hop, std::chrono::steady_clock::duration redirects);

}  // namespace ostrelan::http
