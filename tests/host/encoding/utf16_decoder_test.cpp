// UTF-16LE/BE: surrogate pairs join; lone surrogates and an odd trailing byte become U+FFFD; a
// lead surrogate followed by a non-trail unit yields U+FFFD and that unit still decodes.
#include <gtest/gtest.h>

#include <string>

#include "http/encoding/body_decoder.h"
#include "test_text.h"

namespace {

using ostrelan::encoding::decode;

std::string bytes(std::initializer_list<int> values) {
  std::string s;
  for (const int v : values) s.push_back(static_cast<char>(v));
  return s;
}

struct Case {
  std::string label;
  std::string bytes;
  std::string text;
};

TEST(Utf16Decoder, SurrogatesAndOddLengths) {
  const Case cases[] = {
      {"utf-16le", "", ""},
      {"utf-16le", bytes({0x41, 0x00, 0xE9, 0x00, 0xAC, 0x20}), "A\u00E9\u20AC"},
      {"utf-16be", bytes({0x00, 0x41, 0x00, 0xE9, 0x20, 0xAC}), "A\u00E9\u20AC"},
      {"utf-16le", bytes({0x3D, 0xD8, 0x00, 0xDE}), "\U0001F600"},
      {"utf-16be", bytes({0xD8, 0x3D, 0xDE, 0x00}), "\U0001F600"},
      {"utf-16be", bytes({0xDB, 0xFF, 0xDF, 0xFF}), "\U0010FFFF"},
      // A lone trail surrogate.
      {"utf-16le", bytes({0x00, 0xDC, 0x41, 0x00}),
       "\uFFFD"
       "A"},
      // A lead surrogate followed by a BMP unit, another lead, or the end.
      {"utf-16le", bytes({0x00, 0xD8, 0x41, 0x00}),
       "\uFFFD"
       "A"},
      {"utf-16be", bytes({0xD8, 0x00, 0x00, 0x41}),
       "\uFFFD"
       "A"},
      {"utf-16le", bytes({0x00, 0xD8, 0x00, 0xD8, 0x00, 0xDC}), "\uFFFD\U00010000"},
      {"utf-16le", bytes({0x41, 0x00, 0x00, 0xD8}), "A\uFFFD"},
      // An odd trailing byte; with a pending lead surrogate both make one error together.
      {"utf-16le", bytes({0x41, 0x00, 0x42}), "A\uFFFD"},
      {"utf-16be", bytes({0x41}), "\uFFFD"},
      {"utf-16le", bytes({0x00, 0xD8, 0x41}), "\uFFFD"},
      // NUL units are text like any other.
      {"utf-16le", bytes({0x00, 0x00}), std::string(1, '\0')},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(escaped(decode(c.bytes, c.label).text), escaped(c.text)) << c.label << " " << hex(c.bytes);
  }
}

}  // namespace
