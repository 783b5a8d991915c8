// The HTTP I/O loop at the end of the program: stopping it with requests in flight answers each
// of them exactly once, with the sending error, before stop returns; nothing of the loop runs
// after that, and a call or a cancel that still comes is answered at once where it was made.
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "call_command.h"
#include "server_process.h"

namespace ostrelan::testing {
namespace {

using namespace std::chrono_literals;

// Every answer a call got, and the thread it came on.
class Answers {
 public:
  Reply reply_for(const std::string& name) {
    return [this, name](Answer a) {
      std::lock_guard lock(mutex_);
      got_[name].push_back({std::move(a), std::this_thread::get_id()});
    };
  }
  struct Got {
    Answer answer;
    std::thread::id thread;
  };
  std::map<std::string, std::vector<Got>> snapshot() {
    std::lock_guard lock(mutex_);
    return got_;
  }

 private:
  std::mutex mutex_;
  std::map<std::string, std::vector<Got>> got_;
};

TEST(IoLoopStop, AnswersEveryCallInFlightOnceAndNothingRunsAfter) {
  for (const char* name : {"ALL_PROXY", "all_proxy", "HTTP_PROXY", "http_proxy", "NO_PROXY", "no_proxy"})
    unsetenv(name);
  ServerProcess server;
  Answers answers;
  auto loop = std::make_unique<http::IoLoop>();

  const std::vector<std::string> hung = {"stop-1", "stop-2", "stop-3"};
  for (const std::string& id : hung) {
    Json args = request("GET", server.plain("/hang?id=" + id));
    args["requestId"] = id;
    http::make_http_request_command(*loop, args, answers.reply_for(id));
  }
  // In flight: the server holds every one of them (asked through the tests' own loop).
  for (const std::string& id : hung) {
    auto seen = [&] { return call(request("GET", server.plain("/seen?id=" + id))).value["body"] == "1"; };
    for (int i = 0; i < 600 && !seen(); ++i) std::this_thread::sleep_for(50ms);
    ASSERT_TRUE(seen()) << id << " never reached the server";
  }
  ASSERT_TRUE(answers.snapshot().empty()) << "a hung call answered before the loop stopped";

  loop->stop();

  auto at_stop = answers.snapshot();
  ASSERT_EQ(at_stop.size(), hung.size());
  for (const std::string& id : hung) {
    ASSERT_EQ(at_stop[id].size(), 1u) << id;
    EXPECT_EQ(at_stop[id][0].answer.value, "error sending request for url (" + server.plain("/hang?id=" + id) + ")");
  }

  // After stop, what still comes is answered at once, on the caller's own thread.
  http::make_http_request_command(*loop, request("GET", server.plain("/status/200")), answers.reply_for("late"));
  bool cancel_done = false;
  http::cancel_http_request_command(*loop, {{"requestId", "stop-1"}}, [&](Answer a) { cancel_done = a.ok; });
  EXPECT_TRUE(cancel_done);
  auto late = answers.snapshot()["late"];
  ASSERT_EQ(late.size(), 1u);
  EXPECT_EQ(late[0].answer.value, "error sending request for url (" + server.plain("/status/200") + ")");
  EXPECT_EQ(late[0].thread, std::this_thread::get_id());

  // Stopping again, and then the loop going, add nothing: nothing was left to run.
  loop->stop();
  loop.reset();
  auto at_end = answers.snapshot();
  EXPECT_EQ(at_end.size(), hung.size() + 1);
  for (const auto& [id, got] : at_end) EXPECT_EQ(got.size(), 1u) << id;
}

}  // namespace
}  // namespace ostrelan::testing
