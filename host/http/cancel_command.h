// cancel_http_request: ends a make_http_request call that was given a requestId; and
// http_progress, how far such a call has come. The cancelled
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

// http_progress {requestId} -> the latest call under that id still in flight, as
// {"received": body bytes so far, "total": the announced length or null, "bytes_per_second"}, or
// null when none is (not started, or ended).
void http_progress_command(IoLoop& loop, const Json& args, Reply reply);

}  // namespace ostrelan::http
