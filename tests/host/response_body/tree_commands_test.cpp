// response_tree_lines and response_text through a real command registry, over trees kept in
// KeptTrees beside the raw bodies they were built from.
#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#include "core/command_registry.h"
#include "core/kept_bodies.h"
#include "core/thread_pool.h"
#include "response_body/error_text.h"
#include "response_body/kept_trees.h"
#include "response_body/tree_commands.h"

using namespace ostrelan;
using namespace ostrelan::response_body;

namespace {

// Build failures throw here, so a fixture body that does not parse fails the test at once and not
// in a later comparison.
JsonTree tree_of(std::string text) {
  auto tree = build_json_tree(std::make_shared<const std::string>(std::move(text)), nullptr);
  if (!tree) throw std::runtime_error("not JSON");
  return std::move(*tree);
}

// The registry's permission check accepts every caller, so each failure the tests see comes from
// the tree commands themselves. Both commands are bound to this fixture's trees.
class TreeCommands : public ::testing::Test {
 protected:
  TreeCommands() : registry(pool, [](const std::string&, const CallOrigin&) { return true; }) {
    registry.add_host_command("response_tree_lines", [this](const Json& args, Reply reply) {
      response_tree_lines_command(trees, args, std::move(reply));
    });
    registry.add_host_command("response_text", [this](const Json& args, Reply reply) {
      response_text_command(trees, args, std::move(reply));
    });
  }

  // Blocks until the registry calls the reply callback. Capturing the promise by reference works
  // only because this method does not return before the future is ready.
  Answer call(const std::string& command, Json args) {
    std::promise<Answer> answered;
    registry.dispatch(command, std::move(args), CallOrigin{"main", "ostrelan://localhost/index.html"},
                      [&](Answer a) { answered.set_value(std::move(a)); });
    return answered.get_future().get();
  }

  Json lines(const std::string& key, std::size_t first, std::size_t count) {
    Answer a = call("response_tree_lines", {{"key", key}, {"first", first}, {"count", count}});
    EXPECT_TRUE(a.ok) << a.value.dump();
    // On failure the EXPECT records the answer and a null Json is returned, so the test's
    // comparison also fails without stopping the test.
    return a.ok ? a.value.at("lines") : Json();
  }

  // Members are constructed in declaration order: bodies exists before trees is built over it, and
  // pool before the registry that takes it.
  KeptBodies bodies;
  KeptTrees trees{bodies};
  ThreadPool pool{2};
  CommandRegistry registry;
};

TEST_F(TreeCommands, LinesCarryOffsetsTokensCountsAndClosingLines) {
  // {"é":"😀","k":[1,{ }],"n":null}
  const std::string body = "{\"\xC3\xA9\":\"\xF0\x9F\x98\x80\",\"k\":[1,{ }],\"n\":null}";
  ASSERT_TRUE(trees.keep("r1", tree_of(body)));
  const Json expected = Json::parse(R"([
    [7, 0, null, null, null, null, 3, 7],
    [0, 1, 1, "\"é\"", 5, "\"😀\"", 0, -1],
    [8, 1, 10, "\"k\"", null, null, 2, 5],
    [1, 2, null, null, 15, "1", 0, -1],
    [5, 2, null, null, 17, "{ }", 0, -1],
    [10, 1, null, null, null, null, 0, -1],
    [4, 1, 22, "\"n\"", 26, "null", 0, -1],
    [9, 0, null, null, null, null, 0, -1]
  ])");
  EXPECT_EQ(lines("r1", 0, 4096), expected);
  // Any window of them, and a count past the end gives what there is.
  EXPECT_EQ(lines("r1", 2, 3), Json(expected.begin() + 2, expected.begin() + 5));
  // Starting at 6 with a count of 100 returns only the last two rows, not an error.
  EXPECT_EQ(lines("r1", 6, 100), Json(expected.begin() + 6, expected.end()));
}

TEST_F(TreeCommands, ALongStringIsCutAndSaysSo) {
  const std::string long_value = std::string(700'000, 'v');
  const std::string long_key = std::string(650'000, 'k');
  ASSERT_TRUE(trees.keep("r1", tree_of("{\"" + long_key + "\":1,\"short\":\"" + long_value + "\"}")));
  Json got = lines("r1", 1, 2);
  ASSERT_EQ(got.size(), 2u);
  // A cut line carries a ninth element, true, beyond the usual eight.
  EXPECT_EQ(got[0].size(), 9u);
  // Shown strings are cut to 600,000 characters, the two quote marks included: 599,998 characters
  // of content plus two quotes. Both the 650,000-character key and the 700,000-character value go
  // past this.
  EXPECT_EQ(got[0][3], "\"" + long_key.substr(0, 599'998) + "\"");
  EXPECT_EQ(got[0][5], "1");
  EXPECT_EQ(got[0][8], true);
  // The short key is shown in full; the flag in the last element is set because the value on the
  // same line was cut.
  EXPECT_EQ(got[1][3], "\"short\"");
  EXPECT_EQ(got[1][5], "\"" + long_value.substr(0, 599'998) + "\"");
  EXPECT_EQ(got[1][8], true);
}

TEST_F(TreeCommands, TheTextIsTheDecodedBody) {
  const std::string body = "[\"Zo\xC3\xAB\", 1]";
  ASSERT_TRUE(trees.keep("r1", tree_of(body)));
  // The body is returned byte for byte, including its non-ASCII bytes.
  EXPECT_EQ(call("response_text", {{"key", "r1"}}).value, body);
}

TEST_F(TreeCommands, BadCallsAnswerWhatWentWrong) {
  ASSERT_TRUE(trees.keep("r1", tree_of("[1,2,3]")));  // five lines
  const std::string prefix = "invalid args `";
  struct Case {
    const char* command;
    Json args;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"response_tree_lines", {{"key", "none"}, {"first", 0}, {"count", 1}}, response_body::errors::kNoTree},
      {"response_text", {{"key", "none"}}, response_body::errors::kNoTree},
      {"response_tree_lines",
       {{"key", "r1"}, {"first", 0}, {"count", 0}},
       prefix + "count` for command `response_tree_lines`: 0 lines asked for, expected 1 to 4096"},
      {"response_tree_lines",
       {{"key", "r1"}, {"first", 0}, {"count", 4097}},
       prefix + "count` for command `response_tree_lines`: 4097 lines asked for, expected 1 to 4096"},
      {"response_tree_lines",
       {{"key", "r1"}, {"first", 5}, {"count", 1}},
       prefix + "first` for command `response_tree_lines`: line 5 asked for, but the tree has 5 lines"},
      {"response_tree_lines",
       {{"key", "r1"}, {"first", -1}, {"count", 1}},
       prefix + "first` for command `response_tree_lines`: invalid value: integer `-1`, expected usize"},
      {"response_tree_lines",
       {{"key", "r1"}, {"first", 0}},
       prefix + "count` for command `response_tree_lines`: command response_tree_lines missing required key count"},
      {"response_tree_lines",
       {{"key", 7}, {"first", 0}, {"count", 1}},
       prefix + "key` for command `response_tree_lines`: invalid type: integer `7`, expected a string"},
      {"response_text", Json::object(),
       prefix + "key` for command `response_text`: command response_text missing required key key"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.dump());
    Answer a = call(c.command, c.args);
    ASSERT_FALSE(a.ok);
    EXPECT_EQ(a.error(), c.error);
  }
}

// A tree goes with the raw body it was built from: when the body is let go, and when another
// body is kept under its key; a tree kept again replaces the one before.
TEST_F(TreeCommands, TreesFollowTheKeptBodies) {
  // response_text fails when no tree is kept under the key, which makes it a presence check.
  auto has_tree = [&](const std::string& key) { return call("response_text", {{"key", key}}).ok; };
  ASSERT_TRUE(bodies.keep("r1", "[1]"));
  ASSERT_TRUE(trees.keep("r1", tree_of("[1]")));
  ASSERT_TRUE(bodies.keep("r2", "[2]"));
  ASSERT_TRUE(trees.keep("r2", tree_of("[2]")));
  // Keeping again under r2 replaces the tree, as the next check reads back "[22]".
  ASSERT_TRUE(trees.keep("r2", tree_of("[22]")));
  EXPECT_EQ(call("response_text", {{"key", "r2"}}).value, "[22]");

  bodies.forget("r1");
  EXPECT_FALSE(has_tree("r1"));
  EXPECT_TRUE(has_tree("r2"));
  // New bytes kept under r2 drop the tree built from the old ones.
  ASSERT_TRUE(bodies.keep("r2", "other bytes"));
  EXPECT_FALSE(has_tree("r2"));
  // A tree kept without a body is still let go when the page lets its key go.
  ASSERT_TRUE(trees.keep("r3", tree_of("3")));
  bodies.forget("r3");
  EXPECT_FALSE(has_tree("r3"));
  EXPECT_EQ(trees.in_memory(), 0u);
}

TEST(KeptTreesBudget, ATreePastTheBudgetIsNotKept) {
  KeptBodies bodies;
  const JsonTree probe = tree_of("[1,2,3]");
  // The budget is one [1,2,3] tree plus 10 bytes, so one such tree fits and a second of the same
  // size does not.
  KeptTrees trees(bodies, probe.memory_bytes() + 10);
  ASSERT_TRUE(trees.keep("a", tree_of("[1,2,3]")));
  EXPECT_FALSE(trees.keep("b", tree_of("[1,2,3]")));
  EXPECT_EQ(trees.find("b"), nullptr);
  // Kept again under its own key, a tree replaces itself within the budget.
  EXPECT_TRUE(trees.keep("a", tree_of("[4,5,6]")));
  // Forgetting a frees its bytes, so b now fits.
  trees.forget("a");
  EXPECT_TRUE(trees.keep("b", tree_of("[1,2,3]")));
}

}  // namespace
