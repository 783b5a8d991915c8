// The legacy decoders: one characteristic mapping per single-byte encoding, the whole C1 row of
// windows-1252, and the multi-byte decoders' special ranges and error recovery.
#include <gtest/gtest.h>

#include <string>

#include "http/encoding/body_decoder.h"
#include "test_text.h"

namespace {

using ostrelan::encoding::decode;

// One expectation: bytes decoded under label must give exactly text, written as a UTF-8 literal.
struct Case {
  std::string label;
  std::string bytes;
  std::string text;
};

void expect_all(std::initializer_list<Case> cases) {
  for (const auto& c : cases) {
    const auto decoded = decode(c.bytes, c.label);
    EXPECT_EQ(escaped(decoded.text), escaped(c.text)) << c.label << ": " << hex(c.bytes);
  }
}

TEST(SingleByteDecoders, OneCharacteristicByteEach) {
  // Each row uses a byte or two whose mapping marks that encoding. A U+FFFD marks a byte the
  // encoding leaves unassigned, such as 0xA5 in iso-8859-3 or 0xDB in windows-874. In the
  // x-user-defined row, 0x7F passes through, and 0x80 and 0xFF give U+F700 plus the byte.
  expect_all({
      {"ibm866", "\x80\xFF", "\u0410\u00A0"},
      {"iso-8859-2", "\xA1\xFF", "\u0104\u02D9"},
      {"iso-8859-3", "\xA1\xA5", "\u0126\uFFFD"},
      {"iso-8859-4", "\xA2", "\u0138"},
      {"iso-8859-5", "\xB0\xF0", "\u0410\u2116"},
      {"iso-8859-6", "\xC7\xA1", "\u0627\uFFFD"},
      {"iso-8859-7", "\xC1\xAE", "\u0391\uFFFD"},
      {"iso-8859-8", "\xE0\xA1", "\u05D0\uFFFD"},
      {"iso-8859-8-i", "\xE0", "\u05D0"},
      {"iso-8859-10", "\xA1\xBD", "\u0104\u2015"},
      {"iso-8859-13", "\xA1", "\u201D"},
      {"iso-8859-14", "\xA1", "\u1E02"},
      {"iso-8859-15", "\xA4\xBC", "\u20AC\u0152"},
      {"iso-8859-16", "\xA1\xA4", "\u0104\u20AC"},
      {"koi8-r", "\xC1\xE1", "\u0430\u0410"},
      {"koi8-u", "\xA4\xAD", "\u0454\u0491"},
      {"macintosh", "\x80\xDB", "\u00C4\u20AC"},
      {"x-mac-cyrillic", "\x80\xFF", "\u0410\u20AC"},
      {"windows-874", "\x80\xA1\xDB", "\u20AC\u0E01\uFFFD"},
      {"windows-1250", "\x8A", "\u0160"},
      {"windows-1251", "\xC0\x88", "\u0410\u20AC"},
      {"windows-1253", "\xC1\xAA", "\u0391\uFFFD"},
      {"windows-1254", "\xD0", "\u011E"},
      {"windows-1255", "\xE0\xA4", "\u05D0\u20AA"},
      {"windows-1256", "\xC7\x81", "\u0627\u067E"},
      {"windows-1257", "\xC0", "\u0104"},
      {"windows-1258", "\xC3", "\u0102"},
      {"x-user-defined", "\x7F\x80\xFF", "\x7F\uF780\uF7FF"},
  });
}

TEST(SingleByteDecoders, Windows1252MapsTheC1RowAsTheStandardDoes) {
  // latin1, ascii and iso-8859-1 all mean windows-1252; only 81, 8D, 8F, 90 and 9D stay C1.
  const std::string row =
      "\u20AC\u0081\u201A\u0192\u201E\u2026\u2020\u2021\u02C6\u2030\u0160\u2039\u0152\u008D\u017D\u008F"
      "\u0090\u2018\u2019\u201C\u201D\u2022\u2013\u2014\u02DC\u2122\u0161\u203A\u0153\u009D\u017E\u0178";
  // Holds the 32 bytes 0x80 through 0x9F in order, matching the 32 code points of row one for one.
  std::string c1;
  for (int b = 0x80; b <= 0x9F; ++b) c1.push_back(static_cast<char>(b));
  std::string upper;  // A0-FF are Latin-1 in every one of these
  // Built by hand rather than as a literal: one two-byte UTF-8 sequence per byte from A0 to FF.
  std::string upper_text;
  for (int b = 0xA0; b <= 0xFF; ++b) {
    upper.push_back(static_cast<char>(b));
    // The lead is 0xC0 | (b >> 6), which is 0xC2 or 0xC3, and the trail keeps the low six bits.
    // For example, 0xE9 gives C3 A9, the UTF-8 form of U+00E9.
    upper_text.push_back(static_cast<char>(0xC0 | (b >> 6)));  // U+00A0-U+00FF in UTF-8
    upper_text.push_back(static_cast<char>(0x80 | (b & 0x3F)));
  }
  // All five labels must resolve to windows-1252, so the same 128 bytes must give the same text
  // under each.
  for (const char* label : {"latin1", "ascii", "iso-8859-1", "us-ascii", "windows-1252"}) {
    const auto decoded = decode(c1 + upper, label);
    EXPECT_EQ(decoded.encoding, "windows-1252");
    // The expected text is the 32 C1 mappings followed by the 96 Latin-1 characters; escaping
    // shows which position differs.
    EXPECT_EQ(escaped(decoded.text), escaped(row + upper_text)) << label;
  }
}

// The four-byte cases probe both ends of each range. 81 30 81 30 is U+0080 and 84 31 A4 39 is
// U+FFFF. 90 30 81 30 is U+10000 and E3 32 9A 35 is U+10FFFF. One step past either upper end is
// U+FFFD. Under gbk, a lone 0x80 gives the euro sign and a four-byte form still decodes.
TEST(MultiByteDecoders, Gb18030FourByteRangesAndRecovery) {
  // Example of the recovery: 81 30 followed by a space gives one U+FFFD, then 0x30 is read again
  // as "0" and the space as itself. A lone lead at the end gives one U+FFFD.
  expect_all({
      {"gb18030", "\x81\x30\x81\x30", "\u0080"},
      {"gb18030", "\x84\x31\xA4\x39", "\uFFFF"},
      {"gb18030", "\x84\x31\xA5\x30", "\uFFFD"},  // past the BMP ranges
      {"gb18030", "\x81\x35\xF4\x37", "\uE7C7"},
      {"gb18030", "\x90\x30\x81\x30", "\U00010000"},
      {"gb18030", "\xE3\x32\x9A\x35", "\U0010FFFF"},
      {"gb18030", "\xE3\x32\x9A\x36", "\uFFFD"},
      {"gb18030", "\xA6\xD9\xFE\x59", "\uFE10\u9FB4"},  // GB18030-2022 mappings
      {"gbk", "\x80\xA2\xE3\x81\x30\x81\x30", "\u20AC\u20AC\u0080"},
      {"gb18030", "\xFF", "\uFFFD"},
      // A broken sequence gives one U+FFFD and its later bytes are read again.
      {"gb18030",
       "\x81\x30"
       " ",
       "\uFFFD"
       "0 "},
      {"gb18030",
       "\x81\x30\x81"
       " ",
       "\uFFFD"
       "0\uFFFD "},
      {"gb18030",
       "\xD6"
       " ",
       "\uFFFD "},
      {"gb18030", "\xD6\xFF", "\uFFFD"},
      {"gb18030", "\x81", "\uFFFD"},
      {"gb18030", "\x81\x30\x81", "\uFFFD"},
  });
}

// 88 62, 88 64, 88 A3 and 88 A5 each decode to two code points, a letter followed by a combining
// mark. After a lead, an ASCII byte that cannot trail is read again, so the space survives. A4 80
// gives a single U+FFFD. 80 and FF each fail alone.
TEST(MultiByteDecoders, Big5SpecialPointersAndRecovery) {
  expect_all({
      {"big5", "\xA4\x40\xA4\xA4", "\u4E00\u4E2D"},
      {"big5", "\x88\x62\x88\x64\x88\xA3\x88\xA5", "\u00CA\u0304\u00CA\u030C\u00EA\u0304\u00EA\u030C"},
      {"big5", "\x87\x40", "\u43F0"},
      {"big5",
       "\xA4"
       " ",
       "\uFFFD "},
      {"big5", "\xA4\x80", "\uFFFD"},
      {"big5", "\x80\xFF", "\uFFFD\uFFFD"},
      {"big5", "\xA4", "\uFFFD"},
  });
}

TEST(MultiByteDecoders, JapaneseDecoders) {
  expect_all({
      {"shift_jis", "\x82\xA0\x93\xFA", "\u3042\u65E5"},
      {"shift_jis", "\x5C\x7E\x80\xA1\xDF", "\\~\u0080\uFF61\uFF9F"},
      {"shift_jis", "\xF0\x40\xF9\xFC", "\uE000\uE757"},  // the user-defined area
      {"shift_jis", "\xA0\xFD", "\uFFFD\uFFFD"},
      {"shift_jis",
       "\x82"
       " ",
       "\uFFFD "},
      {"shift_jis", "\x82", "\uFFFD"},
      {"euc-jp", "\xA4\xA2\x8E\xA1\x8F\xA2\xAF", "\u3042\uFF61\u02D8"},
      {"euc-jp", "\x8E\xE0", "\uFFFD"},
      {"euc-jp",
       "\x8F\xA2"
       " ",
       "\uFFFD "},
      {"euc-jp", "\xA4", "\uFFFD"},
      {"iso-2022-jp",
       "\x1B\x24\x42\x24\x22\x1B\x28\x42"
       "A",
       "\u3042A"},
      {"iso-2022-jp", "\x1B\x28\x4A\x5C\x7E", "\u00A5\u203E"},
      {"iso-2022-jp", "\x1B\x28\x49\x31", "\uFF71"},
      {"iso-2022-jp",
       "\x1B\x28\x42\x1B\x28\x42"
       "A",
       "\uFFFD"
       "A"},  // two switches in a row
      {"iso-2022-jp", "\x1B", "\uFFFD"},
      {"iso-2022-jp", "\x1B\x24", "\uFFFD$"},
      {"iso-2022-jp", "\x1B\x24\x41\x42", "\uFFFD$AB"},
      {"iso-2022-jp", "\x1B\x24\x42\x24", "\uFFFD"},
      {"iso-2022-jp", "\x0E\x0F\x80", "\uFFFD\uFFFD\uFFFD"},
  });
}

// 81 41 decodes, so a trail below A1 is accepted after lead 0x81. B0 before a space gives U+FFFD
// and then the space; 80 and FF each fail alone.
TEST(MultiByteDecoders, EucKr) {
  expect_all({
      {"euc-kr", "\xB0\xA1\xC7\xD1\x81\x41", "\uAC00\uD55C\uAC02"},
      {"euc-kr",
       "\xB0"
       " ",
       "\uFFFD "},
      {"euc-kr", "\x80\xFF", "\uFFFD\uFFFD"},
      {"euc-kr", "\xB0", "\uFFFD"},
  });
}

TEST(ReplacementDecoder, AnyContentIsOneReplacementCharacter) {
  // Empty input stays empty, but any non-empty input, even 1000 bytes, gives exactly one U+FFFD.
  // iso-2022-kr and hz-gb-2312 reach this decoder through the label table.
  expect_all({
      {"replacement", "", ""},
      {"iso-2022-kr", "plain ASCII", "\uFFFD"},
      {"hz-gb-2312", std::string(1000, 'x'), "\uFFFD"},
  });
}

}  // namespace
