#include "http/cancel_command.h"

#include "core/args.h"
#include "http/io_loop.h"

namespace ostrelan::http {

void cancel_http_request_command(const Json& args, Reply reply) {
  std::string request_id = Args(args, "cancel_http_request").required_string("requestId");
  IoLoop::shared().cancel(std::move(request_id), [reply = std::move(reply)] { reply(Answer::success(nullptr)); });
}

}  // namespace ostrelan::http
