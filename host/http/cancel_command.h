// cancel_http_request: ends a make_http_request call that was given a requestId. The cancelled
// call answers at once with "request cancelled for url (<url>)"; this command answers null, also
// when nothing by that id is in flight (it may have just finished).
#pragma once
#include "core/answer.h"
#include "core/json.h"
#include "core/plugin.h"

namespace ostrelan::http {

// Arguments: {requestId: string}. Answers after the matching calls have answered, so a caller
// that awaits it knows they are done.
void cancel_http_request_command(const Json& args, Reply reply);

// The same command for the registry: its place in arrival order is taken when it is dispatched,
// so it reaches every call dispatched before it and none dispatched after.
CommandHandler prepare_cancel_http_request(const Json& args);

}  // namespace ostrelan::http
