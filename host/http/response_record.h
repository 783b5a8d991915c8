// The HttpResponse record built from the final response: status, status_text, headers, body and
// time_ms, keys in that order.
#pragma once
#include <cstdint>
#include <string_view>

#include "core/json.h"
#include "http/transfer.h"

namespace ostrelan::http {

// Header names lower-cased, a later value replacing an earlier one, "" for a value with bytes
// outside TAB and 0x20-0x7E.
Json response_headers(const HeaderList& headers);

// `body` is the raw bytes; they are decoded by the Content-Type charset (or a byte-order mark).
Json response_record(const ResponseHead& head, std::string_view body, std::uint64_t time_ms);

}  // namespace ostrelan::http
