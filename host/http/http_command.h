// make_http_request: sends one request with a client of its own and answers the HttpResponse
// record (status, status_text, headers, body, time_ms) or one of the fixed error texts.
#pragma once
#include <functional>

#include "core/answer.h"
#include "core/call_origin.h"
#include "core/command_registry.h"
#include "core/json.h"
#include "core/kept_bodies.h"
#include "core/plugin.h"
#include "http/io_loop.h"
#include "response_body/kept_trees.h"

namespace ostrelan::http {

// Reads the arguments (ArgumentError on a bad shape), starts the transfer on `loop` and answers
// through `reply` when the response is complete. Returns without waiting. An optional
// `requestId` string names the call for cancel_http_request.
// An optional `keepAs` string keeps the raw body in `kept` under that key (dropping what was kept
// there when the call starts), and the record then says so in `kept`.
// An optional `treeAbove` (bytes; needs keepAs) asks for a decoded body of at least that size that
// is JSON to be kept in `trees` as its tree lines, for the page to read a window at a time: the
// record's body is then "" and it carries `tree` (lines, widestLinePx, length in UTF-16 units).
// An optional `bodyFile` (an absolute path, instead of `body`) sends that file's bytes, read as
// they go out; only a caller that `may_send_files` may name one, as it reads the user's files.
void make_http_request_command(IoLoop& loop, const Json& args, Reply reply, KeptBodies* kept = nullptr,
                               bool may_send_files = false, response_body::KeptTrees* trees = nullptr);

// Whether the page at `origin` may send a file of the user's as a body.
using FileBodyGrant = std::function<bool(const CallOrigin& origin)>;

// The same command for the registry, on `loop`, which must outlive the registry's workers: takes
// the call's place in arrival order when it is dispatched, so a cancel dispatched after it always
// reaches it (see IoLoop::Ticket).
CallerPreparer make_http_request_on(IoLoop& loop, KeptBodies& kept, FileBodyGrant may_send_files,
                                    response_body::KeptTrees* trees = nullptr);

}  // namespace ostrelan::http
