// make_http_request: sends one request with a client of its own and answers the HttpResponse
// record (status, status_text, headers, body, time_ms) or one of the fixed error texts.
#pragma once
#include "core/answer.h"
#include "core/json.h"
#include "core/kept_bodies.h"
#include "core/plugin.h"
#include "http/io_loop.h"

namespace ostrelan::http {

// Reads the arguments (ArgumentError on a bad shape), starts the transfer on `loop` and answers
// through `reply` when the response is complete. Returns without waiting. An optional
// `requestId` string names the call for cancel_http_request.
// An optional `keepAs` string keeps the raw body in `kept` under that key (dropping what was kept
// there when the call starts), and the record then says so in `kept`.
void make_http_request_command(IoLoop& loop, const Json& args, Reply reply, KeptBodies* kept = nullptr);

// The same command for the registry, on `loop`, which must outlive the registry's workers: takes
// the call's place in arrival order when it is dispatched, so a cancel dispatched after it always
// reaches it (see IoLoop::Ticket).
CommandPreparer make_http_request_on(IoLoop& loop, KeptBodies& kept);

}  // namespace ostrelan::http
