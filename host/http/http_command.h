// make_http_request: sends one request with a client of its own and answers the HttpResponse
// record (status, status_text, headers, body, time_ms) or one of the fixed error texts.
#pragma once
#include "core/answer.h"
#include "core/json.h"
#include "core/plugin.h"

namespace ostrelan::http {

// Reads the arguments (ArgumentError on a bad shape), starts the transfer on the HTTP I/O thread
// and answers through `reply` when the response is complete. Returns without waiting. An optional
// `requestId` string names the call for cancel_http_request.
void make_http_request_command(const Json& args, Reply reply);

// The same command for the registry: takes the call's place in arrival order when it is
// dispatched, so a cancel dispatched after it always reaches it (see IoLoop::Ticket).
CommandHandler prepare_make_http_request(const Json& args);

// For a process about to end: every call still in flight answers with its sending error, as at
// exit, and so does every later call, at once.
void stop_requests();

}  // namespace ostrelan::http
