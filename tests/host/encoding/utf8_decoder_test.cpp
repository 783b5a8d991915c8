// UTF-8: well-formed boundaries pass through; each maximal subpart of an ill-formed sequence
// becomes exactly one U+FFFD and the byte that broke it is decoded afresh.
#include <gtest/gtest.h>

#include <string>

#include "http/encoding/body_decoder.h"
#include "test_text.h"

namespace {

using ostrelan::encoding::decode;

struct Case {
  std::string bytes;
  std::string text;
};

template <std::size_t N>
void expect_utf8(const Case (&cases)[N]) {
  for (const auto& c : cases) {
    const auto decoded = decode(c.bytes, "utf-8");
    EXPECT_EQ(decoded.encoding, "UTF-8");
    EXPECT_EQ(escaped(decoded.text), escaped(c.text)) << "bytes " << hex(c.bytes);
  }
}

TEST(Utf8Decoder, WellFormedBoundariesPassThrough) {
  const Case cases[] = {
      {"", ""},
      {std::string("a\0b", 3), std::string("a\0b", 3)},
      {"\x7F", "\x7F"},
      {"\xC2\x80", "\u0080"},
      {"\xDF\xBF", "\u07FF"},
      {"\xE0\xA0\x80", "\u0800"},
      {"\xED\x9F\xBF", "\uD7FF"},
      {"\xEE\x80\x80", "\uE000"},
      {"\xEF\xBF\xBF", "\uFFFF"},
      {"\xF0\x90\x80\x80", "\U00010000"},
      {"\xF4\x8F\xBF\xBF", "\U0010FFFF"},
  };
  expect_utf8(cases);
}

TEST(Utf8Decoder, MaximalSubpartsBecomeOneReplacementEach) {
  const Case cases[] = {
      // Bytes that never start a sequence.
      {"\x80", "\uFFFD"},
      {"\xBF\x80", "\uFFFD\uFFFD"},
      {"\xC0\x80", "\uFFFD\uFFFD"},
      {"\xC1\xBF", "\uFFFD\uFFFD"},
      {"\xF5\x80\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"A\xFE\xFF", "A\uFFFD\uFFFD"},  // not at the start, where it would be a BOM
      // Overlong forms, surrogates and code points past U+10FFFF: the lead alone is the subpart.
      {"\xE0\x80\x80", "\uFFFD\uFFFD\uFFFD"},
      {"\xE0\x9F\xBF", "\uFFFD\uFFFD\uFFFD"},
      {"\xF0\x8F\xBF\xBF", "\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},
      {"\xED\xBF\xBF", "\uFFFD\uFFFD\uFFFD"},
      {"\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},
      // Truncated sequences: the valid prefix is one subpart, the breaking byte starts anew.
      {"\xC2", "\uFFFD"},
      {"\xC2"
       "A",
       "\uFFFD"
       "A"},
      {"\xE2\x82", "\uFFFD"},
      {"\xE2\x82\xE2\x82\xAC", "\uFFFD\u20AC"},
      {"\xF0\x9F\x98", "\uFFFD"},
      {"\xF0\x9F\x98"
       "A",
       "\uFFFD"
       "A"},
      {"\xE1\x80\xC0", "\uFFFD\uFFFD"},
      {"\xF0\x90\x80\xF0\x90\x80\x80", "\uFFFD\U00010000"},
      // The example of maximal subparts in the Unicode Standard (Table 3-8).
      {"\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
       "a\uFFFD\uFFFD\uFFFD"
       "b\uFFFD"
       "c\uFFFD\uFFFD"
       "d"},
  };
  expect_utf8(cases);
}

TEST(Utf8Decoder, LongInputKeepsEveryCharacter) {
  std::string bytes, text;
  for (int i = 0; i < 10000; ++i) {
    bytes += "x\xC3\xA9\xF0\x9F\x98\x80\xFF";
    text += "x\u00E9\U0001F600\uFFFD";
  }
  EXPECT_EQ(decode(bytes, "utf-8").text, text);
}

}  // namespace
