// Cutting the large strings out of an answer (which ones go, where they were, what is left) and
// into pieces that are each valid UTF-8.
#include <gtest/gtest.h>

#include <string>

#include "core/large_strings.h"

using ostrelan::Json;
using ostrelan::piece_ends;
using ostrelan::take_large_strings;

namespace {

TEST(TakeLargeStrings, CutsStringsAtTheLimitAndAboveAndSaysWhereTheyWere) {
  Json answer = Json::parse(R"({"status": 200, "body": "abcd", "headers": {"x": "abc", "y": "abcde"},
                                "rows": [["ab", "wxyz"], {"k": "1234"}], "n": 12345})");
  // With a limit of 4, every string value of 4 or more bytes is taken: "abcd", "abcde", "wxyz" and
  // "1234" go, while "abc", "ab" and the number 12345 stay.
  auto taken = take_large_strings(answer, 4);

  ASSERT_EQ(taken.size(), 4u);
  // Each path is a JSON array of object keys and array indices from the root, and the taken
  // strings come in document order.
  const std::pair<const char*, const char*> expected[] = {{R"(["body"])", "abcd"},
                                                          {R"(["headers","y"])", "abcde"},
                                                          {R"(["rows",0,1])", "wxyz"},
                                                          {R"(["rows",1,"k"])", "1234"}};
  for (std::size_t i = 0; i < taken.size(); ++i) {
    EXPECT_EQ(taken[i].path.dump(), expected[i].first) << i;
    EXPECT_EQ(taken[i].text, expected[i].second) << i;
  }
  // Nulls where they were; everything else, key order included, as it was.
  EXPECT_EQ(answer.dump(),
            R"({"status":200,"body":null,"headers":{"x":"abc","y":null},"rows":[["ab",null],{"k":null}],"n":12345})");
}

TEST(TakeLargeStrings, AnAnswerThatIsOneLargeStringLeavesNull) {
  Json answer = std::string(10, 'x');
  auto taken = take_large_strings(answer, 10);
  ASSERT_EQ(taken.size(), 1u);
  // A string at the root has the empty path, and the whole answer becomes null.
  EXPECT_EQ(taken[0].path, Json::array());
  EXPECT_EQ(taken[0].text, std::string(10, 'x'));
  EXPECT_TRUE(answer.is_null());
}

TEST(TakeLargeStrings, IllFormedBytesBecomeReplacementCharacters) {
  // The body is 7 bytes; \xC3 followed by '(' is a cut-short sequence and becomes one U+FFFD, \xFF
  // becomes another, so the taken text is valid UTF-8.
  Json answer = {{"body", std::string("ab\xC3(\xFF") + "cd"}};
  auto taken = take_large_strings(answer, 4);
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].text,
            "ab\xEF\xBF\xBD(\xEF\xBF\xBD"
            "cd");
}

TEST(TakeLargeStrings, SmallAnswersAreLeftAlone) {
  // The first text's 8-byte string is an object key, not a value, so it is never taken.
  for (const char* text : {R"({"body": "abc", "keys": {"abcdefgh": 1}})", "[1, 2, \"abc\"]", "null", "\"abc\""}) {
    Json answer = Json::parse(text);
    const Json before = answer;
    EXPECT_TRUE(take_large_strings(answer, 4).empty()) << text;
    EXPECT_EQ(answer, before) << text;
  }
}

TEST(PieceEnds, CutsBetweenCharactersAndCoversTheText) {
  struct Case {
    const char* what;
    std::string text;
    std::size_t piece_bytes;
    std::vector<std::size_t> ends;
  };
  const std::string two = "\xC3\xA9";           // é
  const std::string three = "\xE2\x9C\x93";     // ✓
  const std::string four = "\xF0\x9F\x98\x80";  // 😀
  // Each end is the byte offset just past a piece. For "ab" + ✓ + "cd", the ✓ fills bytes 2 to 4,
  // so a cut at 4 would split it: the first piece ends at 2, the next ends at 2 + 4 = 6, and the
  // last at 7.
  const Case cases[] = {
      {"empty", "", 4, {}},
      {"shorter than a piece", "abc", 4, {3}},
      {"whole pieces", "abcdefgh", 4, {4, 8}},
      {"a short last piece", "abcdefghi", 4, {4, 8, 9}},
      {"a two-byte character across a cut", "abc" + two + "d", 4, {3, 6}},
      {"a three-byte character across a cut", "ab" + three + "cd", 4, {2, 6, 7}},
      {"a four-byte character across a cut", "a" + four + "bcd", 4, {1, 5, 8}},
      {"four-byte characters only", four + four + four, 4, {4, 8, 12}},
      {"a character ending at the cut", "abc" + two + "de", 5, {5, 7}},
  };
  for (const Case& c : cases) EXPECT_EQ(piece_ends(c.text, c.piece_bytes), c.ends) << c.what;
}

}  // namespace
