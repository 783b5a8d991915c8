// Calls make_http_request (and cancel_http_request) the way the command registry does (an
// ArgumentError becomes the answer) and waits for its one answer, at most a minute.
#pragma once
#include <chrono>
#include <functional>
#include <future>
#include <memory>

#include <gtest/gtest.h>

#include "core/answer.h"
#include "core/args.h"
#include "http/cancel_command.h"
#include "http/http_command.h"
#include "http/io_loop.h"

namespace ostrelan::testing {

// The loop the calls below go to, built and stopped as the application does with its own: by
// test_loop.cpp in a test program, by the benchmark's main in a benchmark.
http::IoLoop& test_loop();

// Starts a call of `command` on the test loop; the future holds its answer.
using Command = std::function<void(http::IoLoop&, const Json&, Reply)>;

inline std::future<Answer> start_command(const Command& command, const Json& args) {
  auto promise = std::make_shared<std::promise<Answer>>();
  auto future = promise->get_future();
  try {
    command(test_loop(), args, [promise](Answer a) { promise->set_value(std::move(a)); });
  } catch (const ArgumentError& e) {
    promise->set_value(Answer::failure(e.what()));
  }
  return future;
}

// Starts a make_http_request call.
inline std::future<Answer> start_call(const Json& args) {
  return start_command([](http::IoLoop& loop, const Json& a,
                          Reply reply) { http::make_http_request_command(loop, a, std::move(reply)); },
                       args);
}

inline Answer wait_answer(std::future<Answer>& future) {
  if (future.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
    ADD_FAILURE() << "make_http_request gave no answer within a minute";
    return Answer::failure("<no answer>");
  }
  return future.get();
}

inline Answer call(const Json& args) {
  auto future = start_call(args);
  return wait_answer(future);
}

// cancel_http_request with these arguments; waits for its answer.
inline Answer cancel_call(const Json& args) {
  auto future = start_command(http::cancel_http_request_command, args);
  return wait_answer(future);
}

// The usual argument object; `body` null means no body.
inline Json request(const std::string& method, const std::string& url, Json headers = Json::object(),
                    Json body = nullptr) {
  return Json{{"method", method}, {"url", url}, {"headers", std::move(headers)}, {"body", std::move(body)}};
}

}  // namespace ostrelan::testing
