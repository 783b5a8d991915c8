#include "http/cancel_command.h"

#include "core/args.h"
#include "http/io_loop.h"

namespace ostrelan::http {

namespace {

void cancel_in_place(IoLoop& loop, const Json& args, std::uint64_t sequence, Reply reply) {
  std::string request_id = Args(args, "cancel_http_request").required_string("requestId");
  loop.cancel(std::move(request_id), sequence, [reply = std::move(reply)] { reply(Answer::success(nullptr)); });
}

}  // namespace

void cancel_http_request_command(IoLoop& loop, const Json& args, Reply reply) {
  cancel_in_place(loop, args, loop.next_sequence(), std::move(reply));
}

CommandPreparer cancel_http_request_on(IoLoop& loop) {
  return [&loop](const Json&) -> CommandHandler {
    const std::uint64_t sequence = loop.next_sequence();
    return [&loop, sequence](const Json& a, Reply r) { cancel_in_place(loop, a, sequence, std::move(r)); };
  };
}

void http_progress_command(IoLoop& loop, const Json& args, Reply reply) {
  std::string request_id = Args(args, "http_progress").required_string("requestId");
  reply(Answer::success(loop.progress().read(request_id).value_or(Json(nullptr))));
}

}  // namespace ostrelan::http
