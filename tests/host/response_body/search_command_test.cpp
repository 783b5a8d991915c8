// response_search through a real command registry, over texts handed to it as the store of kept
// bodies hands them: windows of the matches, its error texts, and which search answers which call
// (a newer query stops the one before; the same query shares one search; a body kept again is
// searched again).
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/command_registry.h"
#include "core/thread_pool.h"
#include "response_body/search_command.h"
#include "response_body/search_error_text.h"

namespace ostrelan::response_body {
namespace {

// Builds the command's arguments: the kept body's key, a case-insensitive query with its scope,
// and the window of matches asked for.
Json query_args(const std::string& key, const std::string& text, std::size_t from, std::size_t count,
                const std::string& scope = "both") {
  return Json{{"key", key},
              {"query", {{"text", text}, {"caseSensitive", false}, {"scope", scope}}},
              {"from", from},
              {"count", count}};
}

class SearchCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registers the handler so that call() reaches response_search_command through the registry's
    // dispatch on the pool, with the fixture's shared searches.
    registry.add_host_command("response_search", [this](const Json& args, Reply reply) {
      response_search_command(searches, args, std::move(reply));
    });
  }

  // Keeps `text` under `key` as the store does, in place of what was kept there.
  void keep(const std::string& key, std::string text) {
    // The lookup in searches takes this same mutex, so a keep and a lookup never touch the map at
    // once.
    std::lock_guard lock(mutex);
    kept[key] = std::make_shared<const std::string>(std::move(text));
  }

  Answer call(Json args) {
    std::promise<Answer> answered;
    auto answer = answered.get_future();
    // The reply may come on a pool thread. The future blocks this thread until the callback sets
    // the answer.
    registry.dispatch("response_search", std::move(args), CallOrigin{"main", "ostrelan://localhost/index.html"},
                      [&answered](Answer a) { answered.set_value(std::move(a)); });
    return answer.get();
  }

  // The error a ticket's search answers with.
  std::string error_of(const BodySearches::Ticket& ticket) {
    try {
      // A result is prefixed with "answered " so it can never equal an error text. A failed search
      // throws, and its message is the error.
      return "answered " + searches.finish(ticket).dump();
    } catch (const std::exception& e) {
      return e.what();
    }
  }

  std::mutex mutex;
  std::map<std::string, std::shared_ptr<const std::string>> kept;
  // A missing key yields nullptr. The returned pointer shares ownership with the map, so replacing
  // an entry does not free a text already handed out.
  BodySearches searches{[this](const std::string& key) -> std::shared_ptr<const std::string> {
    std::lock_guard lock(mutex);
    auto found = kept.find(key);
    return found == kept.end() ? nullptr : found->second;
  }};
  // The pool is declared before the registry, so it exists when the registry is built and outlives
  // it on teardown.
  ThreadPool pool{2};
  // The permission check lets every call through, so only the command's own rules are tested.
  CommandRegistry registry{pool, [](const std::string&, const CallOrigin&) { return true; }};
};

// Worked example: "item" matches "Item" without regard to case, so each match is 4 long. The first
// starts at byte 2, after "[" and the quote. A window is cut to the 250 matches: 245+10 gives
// 245..250, while 1000+5 and a count of 0 give none. The count is always the full 250.
TEST_F(SearchCommandTest, AnswersTheCountAndTheWindowAsked) {
  // 250 values "Item n", each match's offset noted as the text is written (all ASCII: bytes are units).
  std::string text = "[";
  std::vector<std::uint32_t> starts;
  for (int n = 0; n < 250; ++n) {
    text += n ? ", \"" : "\"";
    starts.push_back(static_cast<std::uint32_t>(text.size()));
    text += "Item " + std::to_string(n) + "\"";
  }
  text += "]";
  keep("r1", text);
  struct Window {
    std::size_t from, count, first, end;  // asked, and the matches expected
  };
  const std::vector<Window> windows = {
      {0, 10, 0, 10},      {100, 1, 100, 101}, {245, 10, 245, 250},           {250, 10, 250, 250},
      {1000, 5, 250, 250}, {0, 0, 0, 0},       {0, kMaxSpansPerCall, 0, 250},
  };
  for (const Window& w : windows) {
    Answer a = call(query_args("r1", "item", w.from, w.count, "values"));
    ASSERT_TRUE(a.ok) << a.value.dump();
    EXPECT_EQ(a.value["count"], 250);
    const std::vector<std::uint32_t> expected(starts.begin() + static_cast<long>(w.first),
                                              starts.begin() + static_cast<long>(w.end));
    EXPECT_EQ(a.value["offsets"].get<std::vector<std::uint32_t>>(), expected) << w.from << "+" << w.count;
    EXPECT_EQ(a.value["lengths"].get<std::vector<std::uint32_t>>(), std::vector<std::uint32_t>(expected.size(), 4));
  }
}

// "value" differs from "values" by one letter and is refused as an unknown scope. The last two
// cases expect the exact text of the argument errors.
TEST_F(SearchCommandTest, RefusesWhatItCannotAnswerInPlainWords) {
  keep("r1", R"({"a": 1})");
  Json no_query = query_args("r1", "a", 0, 1);
  no_query.erase("query");
  Json text_not_string = query_args("r1", "a", 0, 1);
  text_not_string["query"]["text"] = 5;
  const std::vector<std::pair<Json, std::string>> cases = {
      {query_args("r2", "a", 0, 10), errors::kNoKeptText},
      {query_args("r1", "a", 0, kMaxSpansPerCall + 1), errors::kTooManyAsked},
      {query_args("r1", "a", 0, 10, "value"), errors::kUnknownScope},
      {no_query,
       "invalid args `query` for command `response_search`: command response_search missing required key query"},
      {text_not_string,
       "invalid args `text` for command `response_search`: invalid type: integer `5`, expected a string"},
  };
  for (const auto& [args, error] : cases) {
    Answer a = call(args);
    EXPECT_FALSE(a.ok) << args.dump();
    EXPECT_EQ(a.value, error) << args.dump();
  }
}

TEST_F(SearchCommandTest, ANewerQueryStopsTheSearchBeforeIt) {
  keep("r1", R"(["alpha", "beta", "alphabet"])");
  // Both searches begin without finishing. The second one replaces the first, whose finish then
  // throws kReplaced.
  auto earlier = searches.begin(query_args("r1", "alpha", 0, 10));
  auto newer = searches.begin(query_args("r1", "bet", 0, 10));
  EXPECT_EQ(error_of(*earlier), errors::kReplaced);
  // "bet" is found at 11 in "beta" and at 24 in "alphabet".
  EXPECT_EQ(searches.finish(*newer)["offsets"], Json::array({11, 24}));
}

TEST_F(SearchCommandTest, TheSameQueryIsSearchedOnceAndABodyKeptAgainIsSearchedAgain) {
  keep("r1", R"(["alpha", "beta", "alphabet"])");
  // Both tickets use the same query text with different windows. One asks for match 0, at 2, and
  // the other for match 1, at 19.
  auto first = searches.begin(query_args("r1", "alpha", 0, 1));
  auto second = searches.begin(query_args("r1", "alpha", 1, 1));
  EXPECT_EQ(searches.finish(*first)["offsets"], Json::array({2}));
  EXPECT_EQ(searches.finish(*second)["offsets"], Json::array({19}));

  // Keeping r1 again replaces its text, so the same query must find "alpha" at its new place, 10,
  // not a stale answer.
  keep("r1", R"(["beta", "alpha"])");
  Answer again = call(query_args("r1", "alpha", 0, 10));
  ASSERT_TRUE(again.ok) << again.value.dump();
  EXPECT_EQ(again.value["offsets"], Json::array({10}));
}

TEST_F(SearchCommandTest, ABodyLetGoStopsItsSearch) {
  keep("r1", R"(["alpha"])");
  auto running = searches.begin(query_args("r1", "alpha", 0, 1));
  // Forgetting the key makes the running search answer kNoKeptText.
  searches.forget("r1");
  EXPECT_EQ(error_of(*running), errors::kNoKeptText);
}

}  // namespace
}  // namespace ostrelan::response_body
