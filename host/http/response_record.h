// The HttpResponse record built from the final response: status, status_text, headers, body and
// time_ms, keys in that order.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/json.h"
#include "core/memory_budget.h"
#include "http/transfer.h"

namespace ostrelan::http {

// Header names lower-cased, a later value replacing an earlier one, "" for a value with bytes
// outside TAB and 0x20-0x7E.
Json response_headers(const HeaderList& headers);

// The response's Content-Type, the first one when it came more than once.
std::optional<std::string_view> head_content_type(const ResponseHead& head);

// Every header as [name, value], in arrival order, repeats kept: the name as received, the value
// as UTF-8 (ill-formed bytes replaced), so a header that the `headers` object leaves empty or
// replaces is still seen.
Json response_header_list(const HeaderList& headers);

// The body as text: decoded by the Content-Type charset (or a byte-order mark). Well-formed
// UTF-8 decodes to itself, so such a body is handed over as it is rather than decoded into a copy.
std::string body_text(std::string&& bytes, std::optional<std::string_view> content_type);

// The same, with the decoded text counted in `memory` (which covers `bytes` when called): nullopt
// when the text would not fit in the budget. A decoded text is at most three times as long as
// the bytes, and that much is counted before decoding starts.
std::optional<std::string> body_text(std::string&& bytes, std::optional<std::string_view> content_type,
                                     MemoryBudget::Share& memory);

// `body` is the raw bytes, taken over, and counted in `memory`. nullopt when decoding the body
// would pass the memory budget.
std::optional<Json> response_record(const ResponseHead& head, std::string&& body, std::uint64_t time_ms,
                                    MemoryBudget::Share& memory);

}  // namespace ostrelan::http
