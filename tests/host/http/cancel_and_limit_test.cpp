// The ways a call ends early: cancelled by its requestId, or stopped when its body passes the
// 256 MiB limit. Against real loopback servers that hang, never end a body, or announce too much.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "call_command.h"
#include "server_process.h"

namespace ostrelan::testing {
namespace {

using namespace std::chrono_literals;

constexpr std::uint64_t kMiB = 1 << 20;
constexpr std::uint64_t kLimit = 256 * kMiB;

class CancelAndLimit : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (const char* name : {"ALL_PROXY", "all_proxy", "HTTP_PROXY", "http_proxy", "NO_PROXY", "no_proxy"})
      unsetenv(name);
    server_ = new ServerProcess();
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  static std::string url(const std::string& path) { return server_->plain(path); }

  static std::string body_of(const std::string& path) {
    Answer a = call(request("GET", url(path)));
    EXPECT_TRUE(a.ok) << path << " -> " << a.value.dump();
    return a.ok ? a.value.at("body").get<std::string>() : "";
  }

  // Starts a call to /hang under `request_id` and returns once the server holds it.
  static std::future<Answer> start_hung(const std::string& request_id, const std::string& tag) {
    Json args = request("GET", url("/hang?id=" + tag));
    args["requestId"] = request_id;
    auto future = start_call(args);
    for (int i = 0; i < 600 && body_of("/seen?id=" + tag) != "1"; ++i) std::this_thread::sleep_for(50ms);
    EXPECT_EQ(body_of("/seen?id=" + tag), "1") << "the hung request never reached the server";
    return future;
  }

  static bool answered(std::future<Answer>& f) { return f.wait_for(0s) == std::future_status::ready; }

  static ServerProcess* server_;
};

ServerProcess* CancelAndLimit::server_ = nullptr;

TEST_F(CancelAndLimit, CancelEndsTheCallsOfThatIdAndOnlyThose) {
  auto first = start_hung("send-1", "c1");
  auto twin = start_hung("send-1", "c2");  // two calls may share an id; both go
  auto other = start_hung("send-2", "c3");
  auto unnamed = start_call(request("GET", url("/hang?id=c4")));

  Answer cancelled = cancel_call({{"requestId", "send-1"}});
  EXPECT_TRUE(cancelled.ok);
  EXPECT_TRUE(cancelled.value.is_null());
  // cancel_http_request answers after the calls it ended, so they are answered by now.
  ASSERT_TRUE(answered(first));
  ASSERT_TRUE(answered(twin));
  EXPECT_EQ(first.get().value, "request cancelled for url (" + url("/hang?id=c1") + ")");
  EXPECT_EQ(twin.get().value, "request cancelled for url (" + url("/hang?id=c2") + ")");
  EXPECT_FALSE(answered(other));
  EXPECT_FALSE(answered(unnamed));

  // Nothing in flight under an id: still null, and nothing else is touched.
  for (const char* id : {"send-1", "no-such-id", ""}) {
    Answer again = cancel_call({{"requestId", id}});
    EXPECT_TRUE(again.ok && again.value.is_null()) << id;
  }
  EXPECT_FALSE(answered(other));

  EXPECT_TRUE(cancel_call({{"requestId", "send-2"}}).ok);
  ASSERT_TRUE(answered(other));
  EXPECT_EQ(other.get().error(), "request cancelled for url (" + url("/hang?id=c3") + ")");
  // The unnamed call cannot be cancelled; the server letting go ends it with the sending error.
  EXPECT_FALSE(answered(unnamed));
}

TEST_F(CancelAndLimit, TheCancelledUrlIsShownWithoutCredentials) {
  std::string with_credentials = url("/hang?id=c5");
  with_credentials.insert(std::string("http://").size(), "user:secret@");
  Json args = request("GET", with_credentials);
  args["requestId"] = "secret-1";
  auto call = start_call(args);
  for (int i = 0; i < 600 && body_of("/seen?id=c5") != "1"; ++i) std::this_thread::sleep_for(50ms);
  cancel_call({{"requestId", "secret-1"}});
  ASSERT_TRUE(answered(call));
  EXPECT_EQ(call.get().error(), "request cancelled for url (" + url("/hang?id=c5") + ")");
}

TEST_F(CancelAndLimit, ArgumentErrors) {
  struct Case {
    bool cancel;
    Json args;
    std::string error;
  };
  const std::vector<Case> cases = {
      {true, Json::object(),
       "invalid args `requestId` for command `cancel_http_request`: command cancel_http_request missing required key "
       "requestId"},
      {true,
       {{"requestId", nullptr}},
       "invalid args `requestId` for command `cancel_http_request`: invalid type: null, expected a string"},
      {true,
       {{"requestId", 7}},
       "invalid args `requestId` for command `cancel_http_request`: invalid type: integer `7`, expected a string"},
      {false,
       {{"method", "GET"}, {"url", "http://x/"}, {"requestId", 7}},
       "invalid args `requestId` for command `make_http_request`: invalid type: integer `7`, expected a string"},
      {false,
       {{"method", "GET"}, {"url", "http://x/"}, {"requestId", Json::array()}},
       "invalid args `requestId` for command `make_http_request`: invalid type: sequence, expected a string"},
  };
  for (const auto& c : cases) {
    Answer a = c.cancel ? cancel_call(c.args) : call(c.args);
    EXPECT_FALSE(a.ok) << c.args.dump();
    EXPECT_EQ(a.value, c.error) << c.args.dump();
  }
  // A null requestId is no id at all.
  Answer a = call({{"method", "GET"}, {"url", url("/status/200")}, {"requestId", nullptr}});
  EXPECT_TRUE(a.ok) << a.value.dump();
}

TEST_F(CancelAndLimit, AnEndlessBodyStopsJustPastTheLimit) {
  Answer a = call(request("GET", url("/endless?id=e1")));
  ASSERT_FALSE(a.ok);
  EXPECT_EQ(a.error(), "response body exceeds the 256 MiB limit for url (" + url("/endless?id=e1") + ")");
  // What the server managed to hand over: the limit, plus what the socket buffers took in.
  std::uint64_t sent = std::stoull(body_of("/endless-sent?id=e1"));
  EXPECT_GE(sent, kLimit);
  EXPECT_LT(sent, kLimit + 64 * kMiB);
}

TEST_F(CancelAndLimit, ABodyAnnouncedOverTheLimitIsRefusedWhenItStarts) {
  const std::string path = "/announce?length=" + std::to_string(kLimit + 1);
  Answer a = call(request("GET", url(path)));
  ASSERT_FALSE(a.ok);
  EXPECT_EQ(a.error(), "response body exceeds the 256 MiB limit for url (" + url(path) + ")");
  // A HEAD response carries no body, whatever it announces.
  Answer head = call(request("HEAD", url(path)));
  ASSERT_TRUE(head.ok) << head.value.dump();
  EXPECT_EQ(head.value["body"], "");
}

TEST_F(CancelAndLimit, ABodyUnderTheLimitComesWhole) {
  for (std::uint64_t size : {100 * kMiB, kLimit}) {
    Answer a = call(request("GET", url("/size/" + std::to_string(size))));
    ASSERT_TRUE(a.ok) << size << ": " << a.value.dump().substr(0, 200);
    EXPECT_EQ(a.value["body"].get_ref<const std::string&>().size(), size);
  }
}

}  // namespace
}  // namespace ostrelan::testing
