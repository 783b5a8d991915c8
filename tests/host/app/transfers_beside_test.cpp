// The HTTP command through the harness, as a page's calls reach it: a cancel written right behind
// its request always reaches it, a large body being decoded holds back no other call, and many
// large bodies at once stay within the process's memory budget.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <map>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "harness_process.h"
#include "server_process.h"

namespace ostrelan::testing {
namespace {

using namespace std::chrono_literals;

Json http_call(int id, const std::string& url, const std::string& request_id = "") {
  Json args = {{"method", "GET"}, {"url", url}, {"headers", Json::object()}};
  if (!request_id.empty()) args["requestId"] = request_id;
  return {{"id", id}, {"cmd", "make_http_request"}, {"args", args}};
}

Json cancel_call(int id, const std::string& request_id) {
  return {{"id", id}, {"cmd", "cancel_http_request"}, {"args", {{"requestId", request_id}}}};
}

// The body of a plain GET to the test server, read with a socket of the test's own, so that
// asking does not go through the harness under test.
std::string fetch(int port, const std::string& path) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string response;
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
    std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    if (write(fd, request.data(), request.size()) == static_cast<ssize_t>(request.size())) {
      char buffer[4096];
      for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) response.append(buffer, static_cast<size_t>(n));
    }
  }
  close(fd);
  auto body = response.find("\r\n\r\n");
  return body == std::string::npos ? "" : response.substr(body + 4);
}

// Answers by id until `count` have come; fails the test if one is missing after a minute.
std::map<int, Json> answers(HarnessProcess& harness, size_t count) {
  std::map<int, Json> out;
  while (out.size() < count) {
    auto answer = harness.next_answer(60s);
    if (!answer) {
      ADD_FAILURE() << "only " << out.size() << " of " << count << " answers came";
      break;
    }
    Json& line = *answer;
    if (!line.is_object() || !line["id"].is_number_integer()) {
      ADD_FAILURE() << "an answer without an id: " << line.dump().substr(0, 300);
      continue;
    }
    const int id = line["id"].get<int>();
    out[id] = std::move(line);
  }
  return out;
}

class TransfersBeside : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = new ServerProcess(); }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  static ServerProcess* server_;
};
ServerProcess* TransfersBeside::server_ = nullptr;

TEST_F(TransfersBeside, ACancelRightBehindItsRequestAlwaysReachesIt) {
  HarnessProcess harness;
  // A long URL makes the request slow to build, which is what let its cancel overtake it.
  const std::string pad(512 * 1024, 'p');
  constexpr int kPairs = 40;
  for (int i = 0; i < kPairs; ++i) {
    SCOPED_TRACE("pair " + std::to_string(i));
    const std::string id = "pair" + std::to_string(i);
    const std::string url = server_->plain("/hang?pair=" + std::to_string(i) + "&pad=" + pad);
    // Both in one write; the answers are read before the next pair, as they name the long URL.
    harness.send(http_call(2 * i, url, id).dump() + "\n" + cancel_call(2 * i + 1, id).dump());
    std::map<int, Json> got = answers(harness, 2);
    const Json& request = got[2 * i];
    ASSERT_TRUE(request.contains("err")) << request.dump().substr(0, 200);
    EXPECT_TRUE(request["err"].get<std::string>().starts_with("request cancelled for url (")) << request["err"];
    EXPECT_EQ(got[2 * i + 1], (Json{{"id", 2 * i + 1}, {"ok", nullptr}}));
  }
  // A cancel reaches only the calls that came before it: a request sent after it with the same
  // id goes out and is answered.
  harness.send(cancel_call(900, "later").dump());
  harness.send(http_call(901, server_->plain("/echo?id=later"), "later").dump());
  std::map<int, Json> later = answers(harness, 2);
  EXPECT_EQ(later[901]["ok"]["status"], 200) << later[901].dump().substr(0, 200);
}

TEST_F(TransfersBeside, ALargeBodyBeingDecodedHoldsBackNoOtherCall) {
  HarnessProcess harness;
  // 120 MiB of é in windows-1252: seconds of decoding, into 240 MiB of UTF-8.
  constexpr size_t kBytes = 120u << 20;
  harness.send(http_call(1, server_->plain("/fill/" + std::to_string(kBytes) +
                                           "?byte=e9&type=text/plain;charset=windows-1252&id=legacy"))
                   .dump());
  // Once the server has handed over the whole body, the harness is decoding it.
  for (int i = 0; i < 600 && fetch(server_->port("plain"), "/fill-done?id=legacy") != "yes"; ++i)
    std::this_thread::sleep_for(50ms);
  ASSERT_EQ(fetch(server_->port("plain"), "/fill-done?id=legacy"), "yes");
  harness.send(http_call(2, server_->plain("/hang?id=beside"), "beside").dump());
  harness.send(cancel_call(3, "beside").dump());
  harness.send(http_call(4, server_->plain("/status/204")).dump());

  std::vector<int> order;
  std::map<int, Json> got;
  for (int i = 0; i < 4; ++i) {
    auto answer = harness.next_answer(120s);
    ASSERT_TRUE(answer);
    order.push_back((*answer)["id"].get<int>());
    got[order.back()] = std::move(*answer);
  }
  EXPECT_EQ(order.back(), 1) << "the small calls waited for the large body";
  EXPECT_EQ(got[4]["ok"]["status"], 204);
  EXPECT_TRUE(got[2]["err"].get<std::string>().starts_with("request cancelled for url ("));
  const Json& large = got[1]["ok"];
  ASSERT_TRUE(large.is_object()) << got[1].dump().substr(0, 300);
  EXPECT_EQ(large["body"].get_ref<const std::string&>().size(), 2 * kBytes);
  EXPECT_EQ(large["body"].get_ref<const std::string&>().substr(0, 4), "\xc3\xa9\xc3\xa9");
}

TEST_F(TransfersBeside, ManyLargeBodiesAtOnceStayWithinTheMemoryBudget) {
  HarnessProcess harness;
  constexpr int kCalls = 10;
  constexpr size_t kBytes = 200'000'000;
  for (int i = 0; i < kCalls; ++i)
    harness.send(http_call(i, server_->plain("/size/" + std::to_string(kBytes) + "?call=" + std::to_string(i))).dump());
  std::map<int, Json> got = answers(harness, kCalls);
  int whole = 0, refused = 0;
  for (auto& [id, answer] : got) {
    if (answer.contains("ok")) {
      EXPECT_EQ(answer["ok"]["body"].get_ref<const std::string&>().size(), kBytes);
      ++whole;
    } else {
      const std::string url = server_->plain("/size/" + std::to_string(kBytes) + "?call=" + std::to_string(id));
      EXPECT_EQ(answer["err"], "responses held in memory would exceed the 1024 MiB limit for url (" + url + ")");
      ++refused;
    }
  }
  EXPECT_GE(whole, 1);
  EXPECT_GE(refused, 1) << "ten bodies of 200 MB fit in the 1 GiB budget";
  harness.close_input();
  auto exit = harness.wait_exit(60s);
  ASSERT_TRUE(exit);
#ifndef __SANITIZE_ADDRESS__  // AddressSanitizer holds freed memory in quarantine, so the peak says little there
  // The budget plus the harness itself, well below the 1.8 GiB ten such bodies took unbounded.
  EXPECT_LT(exit->peak_rss_kib, 1400 * 1024) << "peak resident memory " << exit->peak_rss_kib / 1024 << " MiB";
#endif
}

}  // namespace
}  // namespace ostrelan::testing
