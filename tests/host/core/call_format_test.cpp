// The call format as both transports read and answer it: the texts a malformed call gets, what a
// well-formed one means, and a large answer taken apart and read back piece by piece through the
// real registry, each piece once and only by the page the answer went to.
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <string>

#include "core/call_format.h"
#include "manifest/capabilities.h"

using namespace ostrelan;

namespace {

// Builds test inputs such as 600 opening brackets.
std::string repeat(std::string_view piece, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// The text a call is refused with, or "<read>" when it was read.
std::string refusal(std::string_view text) {
  // The call that was read is discarded; only whether MalformedCall was thrown matters.
  try {
    read_call(text);
    return "<read>";
  } catch (const MalformedCall& malformed) {
    return malformed.what();
  }
}

// Checks run in this order: JSON, nesting depth, object, cmd, args, then the flags; an unclosed
// run of 2^20 brackets gets the depth message, not "not JSON".
TEST(CallFormat, AMalformedCallIsRefusedWithItsText) {
  const std::pair<std::string, const char*> cases[] = {
      {"", "malformed call: not JSON"},
      {"not json", "malformed call: not JSON"},
      {R"({"cmd": "c")", "malformed call: not JSON"},
      {R"({"cmd":"c","args":)" + repeat("[", 600) + repeat("]", 600) + "}",
       "malformed call: JSON nested deeper than 512 levels"},
      {R"({"cmd":"c","args":)" + repeat("[", 1 << 20), "malformed call: JSON nested deeper than 512 levels"},
      {"[1, 2]", "malformed call: expected an object"},
      {R"("cmd")", "malformed call: expected an object"},
      {"null", "malformed call: expected an object"},
      {"{}", "malformed call: cmd must be a string"},
      {R"({"cmd": 5})", "malformed call: cmd must be a string"},
      {R"({"cmd": null, "args": {}})", "malformed call: cmd must be a string"},
      // A piece is asked for as a command like any other; the old shape is no call at all.
      {R"({"largeString": "0123", "piece": 0})", "malformed call: cmd must be a string"},
      {R"({"cmd": "c", "args": []})", "malformed call: args must be an object"},
      {R"({"cmd": "c", "args": "a=1"})", "malformed call: args must be an object"},
      {R"({"cmd": "c", "args": null})", "malformed call: args must be an object"},
      {R"({"cmd": "c", "largeStrings": 1})", "malformed call: largeStrings must be true or false"},
      {R"({"cmd": "c", "largeStrings": "true"})", "malformed call: largeStrings must be true or false"},
      {R"({"cmd": "c", "answerAsText": null})", "malformed call: answerAsText must be true or false"},
  };
  // Only the first 80 characters are printed, so huge inputs do not flood the failure output.
  for (const auto& [text, error] : cases) EXPECT_EQ(refusal(text), error) << text.substr(0, 80);
}

// When absent, args defaults to an empty object and both flags to false; unknown keys such as id
// and window are ignored, key order does not matter, and an empty cmd is accepted.
TEST(CallFormat, AWellFormedCallIsReadWithItsDefaults) {
  struct Case {
    const char* text;
    const char* cmd;
    const char* args;
    bool apart;
    bool as_text;
  };
  const Case cases[] = {
      {R"({"cmd": "close_splashscreen"})", "close_splashscreen", "{}", false, false},
      {R"({"cmd": "plugin:sql|load", "args": {"db": "x"}})", "plugin:sql|load", R"({"db":"x"})", false, false},
      {R"({"largeStrings": true, "cmd": "c", "args": {"a": [1]}})", "c", R"({"a":[1]})", true, false},
      {R"({"answerAsText": true, "largeStrings": true, "cmd": "c"})", "c", "{}", true, true},
      {R"({"cmd": "c", "answerAsText": true})", "c", "{}", false, true},
      {R"({"cmd": "c", "largeStrings": false, "id": 7, "window": 3})", "c", "{}", false, false},
      {R"({"cmd": "", "args": {}})", "", "{}", false, false},
  };
  for (const auto& c : cases) {
    Call call = read_call(std::string_view(c.text));
    EXPECT_EQ(call.cmd, c.cmd) << c.text;
    // dump gives compact JSON, so the expected args are written without spaces.
    EXPECT_EQ(call.args.dump(), c.args) << c.text;
    EXPECT_EQ(call.large_strings_apart, c.apart) << c.text;
    EXPECT_EQ(call.answer_as_text, c.as_text) << c.text;
  }
}

// 2.5 MB of text whose characters take one to four bytes: three pieces.
std::string big_text() { return repeat("a\u00e9\u2713\U0001F600 ", 220000); }

// The piece command reads the same store that answer_call fills, and the host command "big"
// answers with one top-level large string and one nested inside an array.
class LargeStringsApart : public ::testing::Test {
 protected:
  void SetUp() override {
    registry.add_caller_command(kLargeStringPieceCommand, large_string_piece(store));
    registry.add_host_command("big", [](const Json&, Reply reply) {
      reply(Answer::success({{"status", 200}, {"body", big_text()}, {"rows", Json::array({{{"small", big_text()}}})}}));
    });
  }

  // The answer arrives through a callback; waiting on the promise turns it into a plain return
  // value for each test.
  Answer ask(Call call, const CallOrigin& origin) {
    std::promise<Answer> answered;
    answer_call(registry, store, std::move(call), origin, [&](Answer a) { answered.set_value(std::move(a)); });
    return answered.get_future().get();
  }
  Answer piece(const Json& args, const CallOrigin& origin) {
    return ask(Call{kLargeStringPieceCommand, args, false, false}, origin);
  }
  // Every call comes from the main window and the same page URL; only the PageLoad object tells
  // one page from another.
  CallOrigin from(const std::shared_ptr<PageLoad>& page) { return {"main", "ostrelan://localhost/index.html", page}; }

  // Members are initialized in declaration order, so the pool must be declared before the registry
  // that is built with it.
  ThreadPool pool{2};
  CommandRegistry registry{pool, manifest::allows_call};
  LargeStringStore store;
};

// Each large string is replaced by null in the value and listed under largeStrings with its path,
// id and piece count.
TEST_F(LargeStringsApart, EachPieceGoesOnceToThePageThatAsked) {
  auto page = std::make_shared<PageLoad>();
  auto other_page = std::make_shared<PageLoad>();
  Answer answer = ask(Call{"big", Json::object(), true, false}, from(page));
  ASSERT_TRUE(answer.ok) << answer.value.dump().substr(0, 200);
  EXPECT_EQ(answer.value["value"], Json::parse(R"({"status": 200, "body": null, "rows": [{"small": null}]})"));
  const Json& kept = answer.value["largeStrings"];
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0]["path"], Json::parse(R"(["body"])"));
  EXPECT_EQ(kept[1]["path"], Json::parse(R"(["rows",0,"small"])"));
  // Each copy is 220000 × 11 bytes = 2,420,000, so both copies kept take 4,840,000 bytes.
  EXPECT_EQ(store.kept_bytes(), 2 * big_text().size());

  const std::string id = kept[0]["id"].get<std::string>();
  const std::size_t pieces = kept[0]["pieces"].get<std::size_t>();
  // Pieces are at most 1 MiB (1,048,576 bytes), and 2,420,000 bytes need three of them.
  ASSERT_EQ(pieces, 3u);
  // The right id asked for by another page is refused in the same way as an unknown id.
  EXPECT_EQ(piece({{"id", id}, {"piece", 0}}, from(other_page)).value, "no such piece of a large string");
  std::string joined;
  for (std::size_t i = 0; i < pieces; ++i) {
    Answer a = piece({{"id", id}, {"piece", i}}, from(page));
    ASSERT_TRUE(a.ok) << i << ": " << a.value.dump();
    EXPECT_LE(a.value.get_ref<const std::string&>().size(), std::size_t{1} << 20) << i;
    joined += a.value.get<std::string>();
  }
  EXPECT_EQ(joined, big_text());
  // Once its pieces have been taken in order, the string is dropped: asking for piece 0 again is
  // refused.
  EXPECT_EQ(piece({{"id", id}, {"piece", 0}}, from(page)).value, "no such piece of a large string");
  EXPECT_EQ(store.kept_bytes(), big_text().size()) << "the string taken in full is kept no longer";

  // The page goes before it takes the other string: nothing of it is handed out, or kept.
  const std::string left = kept[1]["id"].get<std::string>();
  // Releasing the last shared_ptr ends the page; after that a request from another page is refused
  // and the store keeps nothing.
  page.reset();
  EXPECT_EQ(piece({{"id", left}, {"piece", 0}}, from(other_page)).value, "no such piece of a large string");
  EXPECT_EQ(store.kept_bytes(), 0u);
}

TEST_F(LargeStringsApart, TheSameCallWithoutAskingGetsTheAnswerWhole) {
  auto page = std::make_shared<PageLoad>();
  Answer answer = ask(Call{"big", Json::object(), false, false}, from(page));
  ASSERT_TRUE(answer.ok);
  // Without the flag the body is inline and the store stays empty.
  EXPECT_EQ(answer.value["body"], big_text());
  EXPECT_EQ(store.kept_bytes(), 0u);
}

// With answer_as_text the value is the reply's JSON text; asked apart, that text carries the value
// and largeStrings wrappers.
TEST_F(LargeStringsApart, AnAnswerAsTextIsItsJsonTextWithTheStringsApartAsAsked) {
  auto page = std::make_shared<PageLoad>();
  Answer whole = ask(Call{"big", Json::object(), false, true}, from(page));
  ASSERT_TRUE(whole.ok && whole.value.is_string());
  EXPECT_EQ(Json::parse(whole.value.get<std::string>())["body"], big_text());

  Answer apart = ask(Call{"big", Json::object(), true, true}, from(page));
  ASSERT_TRUE(apart.ok && apart.value.is_string());
  Json reply = Json::parse(apart.value.get<std::string>());
  EXPECT_EQ(reply["value"]["body"], nullptr);
  EXPECT_EQ(reply["largeStrings"].size(), 2u);
  // The first call kept nothing, so both kept strings come from the second call.
  EXPECT_EQ(store.kept_bytes(), 2 * big_text().size());

  // A failure stays a failure, not the text of one.
  Answer failed = ask(Call{"no_such_command", Json::object(), true, true}, from(page));
  EXPECT_FALSE(failed.ok);
  EXPECT_EQ(failed.error(), "Command no_such_command not found");
}

// id is checked before piece; piece must be a non-negative integer, and a well-formed but unknown
// id gets the text for a missing piece.
TEST_F(LargeStringsApart, APieceCallWithBadArgumentsGetsTheArgumentText) {
  auto page = std::make_shared<PageLoad>();
  const std::string prefix = "invalid args `piece` for command `large_string_piece`: ";
  const std::pair<Json, std::string> cases[] = {
      {Json::object(),
       "invalid args `id` for command `large_string_piece`: command large_string_piece missing required key id"},
      {{{"id", 5}, {"piece", 0}},
       "invalid args `id` for command `large_string_piece`: invalid type: integer `5`, expected a string"},
      {{{"id", "x"}}, prefix + "command large_string_piece missing required key piece"},
      {{{"id", "x"}, {"piece", -1}}, prefix + "invalid value: integer `-1`, expected usize"},
      {{{"id", "x"}, {"piece", 1.5}}, prefix + "invalid type: floating point `1.5`, expected usize"},
      {{{"id", "x"}, {"piece", "0"}}, prefix + "invalid type: string \"0\", expected usize"},
      {{{"id", "x"}, {"piece", 0}}, "no such piece of a large string"},
  };
  for (const auto& [args, error] : cases) EXPECT_EQ(piece(args, from(page)).value, error) << args.dump();
}

}  // namespace
