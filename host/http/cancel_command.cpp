#include "http/cancel_command.h"

#include "core/args.h"
#include "http/io_loop.h"

namespace ostrelan::http {

namespace {

void cancel_in_place(const Json& args, std::uint64_t sequence, Reply reply) {
  std::string request_id = Args(args, "cancel_http_request").required_string("requestId");
  IoLoop::shared().cancel(std::move(request_id), sequence,
                          [reply = std::move(reply)] { reply(Answer::success(nullptr)); });
}

}  // namespace

void cancel_http_request_command(const Json& args, Reply reply) {
  cancel_in_place(args, IoLoop::shared().next_sequence(), std::move(reply));
}

CommandHandler prepare_cancel_http_request(const Json&) {
  const std::uint64_t sequence = IoLoop::shared().next_sequence();
  return [sequence](const Json& args, Reply reply) { cancel_in_place(args, sequence, std::move(reply)); };
}

}  // namespace ostrelan::http
