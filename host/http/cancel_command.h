// cancel_http_request: ends a make_http_request call that was given a requestId. The cancelled
// call answers at once with "request cancelled for url (<url>)"; this command answers null, also
// when nothing by that id is in flight (it may have just finished).
#pragma once
#include "core/answer.h"
#include "core/json.h"
#include "core/plugin.h"
#include "http/io_loop.h"

namespace ostrelan::http {

// Arguments: {requestId: string}; ends the matching calls on `loop`. Answers after they have
// answered, so a caller that awaits it knows they are done.
void cancel_http_request_command(IoLoop& loop, const Json& args, Reply reply);

// The same command for the registry, on `loop`, which must outlive the registry's workers: its
// place in arrival order is taken when it is dispatched, so it reaches every call dispatched
// before it and none dispatched after.
CommandPreparer cancel_http_request_on(IoLoop& loop);

}  // namespace ostrelan::http
