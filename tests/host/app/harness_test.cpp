// The ostrelan-invoke harness as its callers meet it: hostile nesting is refused with an answer
// while the harness carries on, memory stays near the size of the line, and closing its input
// answers every call still in flight and ends it promptly, hung requests included.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "manifest/version.h"

#include "harness_process.h"

namespace ostrelan::testing {
namespace {

using namespace std::chrono_literals;

const std::string kTooDeep = "malformed call: JSON nested deeper than 512 levels";

std::string repeat(std::string_view piece, size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// `levels` arrays, one inside the other, closed again.
std::string nested_arrays(size_t levels) { return repeat("[", levels) + repeat("]", levels); }

// A TCP port that accepts connections and never answers them.
class SilentServer {
 public:
  SilentServer() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    listen(fd_, 16);
    socklen_t len = sizeof addr;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
  }
  ~SilentServer() {
    for (int c : clients_) close(c);
    close(fd_);
  }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  // Takes one connection (the request is then in flight); false if none came within 30 s.
  bool accept_one() {
    pollfd pfd{fd_, POLLIN, 0};
    if (poll(&pfd, 1, 30000) != 1) return false;
    clients_.push_back(accept(fd_, nullptr, nullptr));
    return clients_.back() >= 0;
  }

 private:
  int fd_ = -1;
  int port_ = 0;
  std::vector<int> clients_;
};

TEST(Harness, NestingDeeperThanTheLimitIsRefusedAndTheHarnessCarriesOn) {
  struct Case {
    const char* what;
    std::string line;
    Json answer;
  };
  const Case cases[] = {
      {"args nested 60,000 deep",
       R"({"id":1,"cmd":"no_such","args":)" + nested_arrays(60000) + "}",
       {{"id", nullptr}, {"err", kTooDeep}}},
      {"id nested 60,000 deep",
       R"({"cmd":"no_such","id":)" + nested_arrays(60000) + "}",
       {{"id", nullptr}, {"err", kTooDeep}}},
      {"objects nested 60,000 deep",
       R"({"id":3,"cmd":"no_such","args":)" + repeat(R"({"a":)", 60000) + "1" + repeat("}", 60000) + "}",
       {{"id", nullptr}, {"err", kTooDeep}}},
      // The line, its args and 510 arrays in them are 512 levels.
      {"one level over the limit",
       R"({"id":4,"cmd":"no_such","args":{"x":)" + nested_arrays(511) + "}}",
       {{"id", nullptr}, {"err", kTooDeep}}},
      {"exactly at the limit",
       R"({"id":5,"cmd":"no_such","args":{"x":)" + nested_arrays(510) + "}}",
       {{"id", 5}, {"err", "Command no_such not found"}}},
      {"brackets inside a string are not nesting",
       R"({"id":6,"cmd":"no_such","args":{"text":")" + repeat("[{", 60000) + "\"}}",
       {{"id", 6}, {"err", "Command no_such not found"}}},
  };
  HarnessProcess harness;
  for (const auto& c : cases) {
    ASSERT_TRUE(harness.send(c.line)) << c.what << ": the harness stopped reading";
    auto answer = harness.next_answer();
    ASSERT_TRUE(answer) << c.what << ": no answer (did the harness crash?)";
    EXPECT_EQ(*answer, c.answer) << c.what;
  }
  // Still alive and answering.
  harness.send(R"({"id":7,"cmd":"plugin:app|version"})");
  EXPECT_EQ(harness.next_answer(), (Json{{"id", 7}, {"ok", std::string(manifest::kVersion)}}));
  harness.close_input();
  auto exit = harness.wait_exit(60s);
  ASSERT_TRUE(exit);
  EXPECT_EQ(exit->status, 0);
}

TEST(Harness, AnUnclosed50MiBRunOfBracketsIsRefusedWithMemoryNearTheLineSize) {
  constexpr size_t kRun = 50u << 20;
  HarnessProcess harness;
  ASSERT_TRUE(harness.send(R"({"id":1,"cmd":"no_such","args":)" + std::string(kRun, '[')));
  EXPECT_EQ(harness.next_answer(), (Json{{"id", nullptr}, {"err", kTooDeep}}));
  harness.close_input();
  auto exit = harness.wait_exit(60s);
  ASSERT_TRUE(exit);
  EXPECT_EQ(exit->status, 0);
  // The line itself is read into a growing buffer (up to 64 MiB, plus what the allocator or a
  // sanitizer keeps of the smaller ones); building the nested value took gigabytes.
  EXPECT_LT(exit->peak_rss_kib, 400 * 1024) << "peak resident memory " << exit->peak_rss_kib / 1024 << " MiB";
}

TEST(Harness, ClosingInputAnswersEveryCallInFlightAndExitsAtOnce) {
  SilentServer silent;
  HarnessProcess harness;
  Json hung = {{"id", 1},
               {"cmd", "make_http_request"},
               {"args", {{"method", "GET"}, {"url", silent.url("/hang")}, {"headers", Json::object()}}}};
  harness.send(hung.dump());
  ASSERT_TRUE(silent.accept_one()) << "the request never reached the server";
  // A database call right before the end of input is answered normally, not cut short.
  harness.send(R"({"id":2,"cmd":"plugin:sql|load","args":{"db":"sqlite:ostrelan.db"}})");
  harness.close_input();

  std::map<int, Json> answers;
  for (int i = 0; i < 2; ++i) {
    auto answer = harness.next_answer(10s);
    ASSERT_TRUE(answer) << "a call in flight got no answer after input ended";
    answers[answer->at("id").get<int>()] = *answer;
  }
  EXPECT_EQ(answers[1], (Json{{"id", 1}, {"err", "error sending request for url (" + silent.url("/hang") + ")"}}));
  EXPECT_EQ(answers[2], (Json{{"id", 2}, {"ok", "sqlite:ostrelan.db"}}));
  // The harness should be gone within a second; the bound is generous for loaded machines.
  auto exit = harness.wait_exit(5s);
  ASSERT_TRUE(exit) << "the harness was still running 5 s after its input ended";
  EXPECT_EQ(exit->status, 0);
}

}  // namespace
}  // namespace ostrelan::testing
