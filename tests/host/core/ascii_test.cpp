// ASCII-only case folding and hex digits: letters outside A-Z (and every byte above 0x7F) are
// never folded, whatever the locale.
#include <gtest/gtest.h>

#include "core/ascii.h"

namespace ostrelan {
namespace {

TEST(Ascii, ComparesIgnoringAsciiCaseOnly) {
  struct Case {
    std::string_view a, b;
    bool equal;
  };
  const Case cases[] = {
      {"", "", true},
      {"Content-Type", "content-type", true},
      {"CHARSET", "charset", true},
      {"%2E", "%2e", true},
      {"charset", "charse", false},
      {"\xC3\x89", "\xC3\xA9", false},  // É and é differ outside ASCII
      {"[", "{", false},                // 0x5B and 0x7B are 0x20 apart but not letters
      {"@", "`", false},
  };
  for (const Case& c : cases) EXPECT_EQ(equals_ignoring_ascii_case(c.a, c.b), c.equal) << c.a << " / " << c.b;
}

TEST(Ascii, LowersOnlyAsciiLetters) {
  EXPECT_EQ(to_ascii_lower("Hello-WORLD_09\xC3\x89"), "hello-world_09\xC3\x89");
  EXPECT_EQ(ascii_lower(U'\u00C9'), U'\u00C9');
  EXPECT_EQ(ascii_lower(U'Q'), U'q');
}

TEST(Ascii, HexDigits) {
  const std::pair<char, int> cases[] = {{'0', 0},  {'9', 9},  {'a', 10}, {'F', 15}, {'g', -1},
                                        {'G', -1}, {'/', -1}, {':', -1}, {'@', -1}, {'`', -1}};
  for (const auto& [c, value] : cases) {
    EXPECT_EQ(hex_value(c), value) << c;
    EXPECT_EQ(is_ascii_hex_digit(c), value >= 0) << c;
  }
  EXPECT_EQ(hex_value(U'\uFF11'), -1);  // a full-width digit is not a hex digit
}

}  // namespace
}  // namespace ostrelan
