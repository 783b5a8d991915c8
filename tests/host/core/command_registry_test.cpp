// The registry: refusal texts, argument errors, and one answer per call under load.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "core/args.h"
#include "core/command_registry.h"
#include "manifest/capabilities.h"

using namespace ostrelan;

namespace {

// The window label and page URL that the ACL grants echo and plugin:sql|load to;
// RefusalAndLookupTexts shows that changing either the label (splashscreen) or the URL (an https
// page) gets the same command refused.
const CallOrigin kMain{"main", "ostrelan://localhost/index.html"};
const CallOrigin kSplash{"splashscreen", "ostrelan://localhost/splashscreen.html"};

// Collects answers and lets a test wait for a number of them.
class Collector {
 public:
  // Each answer is recorded under the id the Reply was made for, and count_[id] is bumped under
  // mutex_, because answers come from pool threads and detached threads at once; a second answer
  // for one id shows up as count_ 2.
  Reply reply_for(int id) {
    return [this, id](Answer a) {
      std::lock_guard lock(mutex_);
      answers_.emplace(id, std::move(a));
      ++count_[id];
      changed_.notify_all();
    };
  }
  // Counts every answer, duplicates included, and fails the test after 30 seconds instead of
  // hanging when too few arrive.
  void wait_for(size_t n) {
    std::unique_lock lock(mutex_);
    ASSERT_TRUE(changed_.wait_for(lock, std::chrono::seconds(30), [&] { return answers_.size() >= n; }));
  }
  // A multimap, so a second answer for the same id is kept beside the first rather than replacing
  // it.
  std::multimap<int, Answer> answers_;
  std::map<int, int> count_;
  std::mutex mutex_;
  std::condition_variable changed_;
};

class RegistryTest : public ::testing::Test {
 protected:
  ThreadPool pool{4};
  // Every dispatch is checked with manifest::allows_call against the caller's CallOrigin, and
  // handlers run on the four-thread pool.
  CommandRegistry registry{pool, manifest::allows_call};
  Collector collector;

  void SetUp() override {
    // The load handler reads db through Args; the ArgumentError it throws for a non-string db
    // comes back as the failed answer's text checked in RefusalAndLookupTexts.
    registry.add_plugin(Plugin{
        "sql",
        {{"load", [](const Json& args, Reply r) { r(Answer::success(Args(args, "load").required_string("db"))); }}},
        "",
        {}});
    registry.add_host_command("echo", [](const Json& args, Reply r) { r(Answer::success(args)); });
  }

  // Uses its own Collector with id 0, waits for one answer, and returns the first one stored.
  Answer call(const std::string& cmd, Json args, const CallOrigin& origin = kMain) {
    Collector c;
    registry.dispatch(cmd, std::move(args), origin, c.reply_for(0));
    c.wait_for(1);
    return c.answers_.begin()->second;
  }
};

TEST_F(RegistryTest, RefusalAndLookupTexts) {
  EXPECT_EQ(call("nope", Json::object()).value, "Command nope not found");
  EXPECT_EQ(call("plugin:sql|load", {{"db", "x"}}, kSplash).value, "Command plugin:sql|load not allowed by ACL");
  // No http plugin is registered here, yet the answer is the ACL refusal and not "not found" as
  // for nope.
  EXPECT_EQ(call("plugin:http|fetch", Json::object()).value, "Command plugin:http|fetch not allowed by ACL");
  EXPECT_EQ(call("echo", Json::object(), {"main", "https://example.com/"}).value, "Command echo not allowed by ACL");
  Answer ok = call("plugin:sql|load", {{"db", "sqlite:x.db"}});
  EXPECT_TRUE(ok.ok);
  EXPECT_EQ(ok.value, "sqlite:x.db");
  Answer bad = call("plugin:sql|load", {{"db", 5}});
  EXPECT_FALSE(bad.ok);
  EXPECT_EQ(bad.value, "invalid args `db` for command `load`: invalid type: integer `5`, expected a string");
}

TEST_F(RegistryTest, HandlerThatNeverAnswersOrThrowsStillAnswersOnce) {
  registry.add_host_command("silent", [](const Json&, Reply) {});
  registry.add_host_command("twice", [](const Json&, Reply r) {
    r(Answer::success(1));
    r(Answer::success(2));
  });
  registry.add_host_command("throws", [](const Json&, Reply) { throw std::runtime_error("boom"); });
  // silent never calls its Reply, twice calls it twice, and throws never reaches it, yet each id
  // must get exactly one answer: a failure, the value 1, and the exception text.
  registry.dispatch("silent", Json::object(), kMain, collector.reply_for(1));
  registry.dispatch("twice", Json::object(), kMain, collector.reply_for(2));
  registry.dispatch("throws", Json::object(), kMain, collector.reply_for(3));
  collector.wait_for(3);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // a second answer would arrive by now
  std::lock_guard lock(collector.mutex_);
  EXPECT_EQ(collector.answers_.size(), 3u);
  EXPECT_FALSE(collector.answers_.find(1)->second.ok);
  EXPECT_EQ(collector.answers_.find(2)->second.value, 1);
  EXPECT_EQ(collector.answers_.find(3)->second.value, "boom");
}

TEST_F(RegistryTest, ThousandConcurrentCallsAnswerExactlyOnceEach) {
  // Half answer at once, half from another thread later, from many caller threads at once.
  registry.add_host_command(
      "later", [](const Json& args, Reply r) { std::thread([args, r] { r(Answer::success(args["n"])); }).detach(); });
  constexpr int kCalls = 1000;
  std::vector<std::thread> callers;
  for (int t = 0; t < 4; ++t)
    callers.emplace_back([&, t] {
      // Caller t takes ids t, t+4, t+8 and so on, so the four callers between them dispatch each
      // id below 1000 exactly once.
      for (int i = t; i < kCalls; i += 4)
        registry.dispatch(i % 2 ? "later" : "echo", {{"n", i}}, kMain, collector.reply_for(i));
    });
  for (auto& c : callers) c.join();
  collector.wait_for(kCalls);
  std::lock_guard lock(collector.mutex_);
  ASSERT_EQ(collector.answers_.size(), static_cast<size_t>(kCalls));
  for (int i = 0; i < kCalls; ++i) {
    ASSERT_EQ(collector.count_[i], 1) << i;
    const Answer& a = collector.answers_.find(i)->second;
    ASSERT_TRUE(a.ok);
    // Odd ids went to later, which answers args["n"] itself; even ids went to echo, which answers
    // the whole args, so n is read out of it.
    ASSERT_EQ(i % 2 ? a.value : a.value["n"], i);
  }
}

}  // namespace
