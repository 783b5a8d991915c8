// Strict UTF-8 validation and the U+FFFD replacement of ill-formed input.
#include <gtest/gtest.h>

#include "core/utf8.h"

namespace {

TEST(Utf8, ValidationAndMaximalSubpartReplacement) {
  const std::string R = "\xEF\xBF\xBD";
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"plain ascii, longer than one word", "plain ascii, longer than one word"},
      {"caf\xC3\xA9 \xF0\x9F\x98\x80", "caf\xC3\xA9 \xF0\x9F\x98\x80"},
      {"a\xFF"
       "b",
       "a" + R + "b"},
      {"\xC0\xAF", R + R},                  // overlong: no lead byte accepts it
      {"\xED\xA0\x80", R + R + R},          // surrogate
      {"\xF4\x90\x80\x80", R + R + R + R},  // above U+10FFFF
      {"\xE2\x82"
       "x",
       R + "x"},            // truncated sequence is one subpart
      {"\xF0\x9F\x98", R},  // truncated at the end
      {"abcdefgh\xE2\x82\xAC", "abcdefgh\xE2\x82\xAC"},
  };
  for (const auto& [input, expected] : cases) {
    EXPECT_EQ(ostrelan::to_valid_utf8(input), expected);
    EXPECT_EQ(ostrelan::is_valid_utf8(input), input == expected);
  }
}

}  // namespace
