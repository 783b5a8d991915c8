// Label look-up: spot checks across the table, the trimming and case rules, and labels that
// name nothing.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "http/encoding/body_decoder.h"
#include "test_text.h"

namespace {

using ostrelan::encoding::decode;
using ostrelan::encoding::lookup_label;

// Canonical names exactly as lookup_label and decode report them, one per encoding. Their mixed
// case is kept: "macintosh" and "gb18030" stay lower case, while "Big5" and "Shift_JIS" are mixed.
// Two tests loop over this list, so an added entry is checked by both.
const char* const kCanonicalNames[] = {
    "UTF-8",          "IBM866",       "ISO-8859-2",   "ISO-8859-3",   "ISO-8859-4",     "ISO-8859-5",   "ISO-8859-6",
    "ISO-8859-7",     "ISO-8859-8",   "ISO-8859-8-I", "ISO-8859-10",  "ISO-8859-13",    "ISO-8859-14",  "ISO-8859-15",
    "ISO-8859-16",    "KOI8-R",       "KOI8-U",       "macintosh",    "windows-874",    "windows-1250", "windows-1251",
    "windows-1252",   "windows-1253", "windows-1254", "windows-1255", "windows-1256",   "windows-1257", "windows-1258",
    "x-mac-cyrillic", "GBK",          "gb18030",      "Big5",         "EUC-JP",         "ISO-2022-JP",  "Shift_JIS",
    "EUC-KR",         "replacement",  "UTF-16BE",     "UTF-16LE",     "x-user-defined",
};

TEST(Labels, SpotChecksAcrossTheTable) {
  // Each pair maps an alias to the canonical name the lookup must return. Some groups are
  // many-to-one: ascii, latin1 and iso-8859-1 all give windows-1252. Labels such as iso-2022-kr
  // resolve to the replacement encoding, not to nothing.
  const std::pair<const char*, const char*> cases[] = {
      {"unicode-1-1-utf-8", "UTF-8"},
      {"utf8", "UTF-8"},
      {"x-unicode20utf8", "UTF-8"},
      {"866", "IBM866"},
      {"csisolatin2", "ISO-8859-2"},
      {"iso_8859-3:1988", "ISO-8859-3"},
      {"l4", "ISO-8859-4"},
      {"cyrillic", "ISO-8859-5"},
      {"asmo-708", "ISO-8859-6"},
      {"iso-8859-6-i", "ISO-8859-6"},
      {"sun_eu_greek", "ISO-8859-7"},
      {"visual", "ISO-8859-8"},
      {"logical", "ISO-8859-8-I"},
      {"latin6", "ISO-8859-10"},
      {"iso885913", "ISO-8859-13"},
      {"iso8859-14", "ISO-8859-14"},
      {"l9", "ISO-8859-15"},
      {"koi", "KOI8-R"},
      {"koi8_r", "KOI8-R"},
      {"koi8-ru", "KOI8-U"},
      {"x-mac-roman", "macintosh"},
      {"tis-620", "windows-874"},
      {"iso-8859-11", "windows-874"},
      {"x-cp1250", "windows-1250"},
      {"ascii", "windows-1252"},
      {"us-ascii", "windows-1252"},
      {"latin1", "windows-1252"},
      {"iso-8859-1", "windows-1252"},
      {"ansi_x3.4-1968", "windows-1252"},
      {"iso-8859-9", "windows-1254"},
      {"latin5", "windows-1254"},
      {"x-mac-ukrainian", "x-mac-cyrillic"},
      {"gb2312", "GBK"},
      {"csiso58gb231280", "GBK"},
      {"gb18030", "gb18030"},
      {"big5-hkscs", "Big5"},
      {"x-euc-jp", "EUC-JP"},
      {"csiso2022jp", "ISO-2022-JP"},
      {"x-sjis", "Shift_JIS"},
      {"windows-31j", "Shift_JIS"},
      {"ks_c_5601-1987", "EUC-KR"},
      {"windows-949", "EUC-KR"},
      {"iso-2022-kr", "replacement"},
      {"hz-gb-2312", "replacement"},
      {"iso-2022-cn-ext", "replacement"},
      {"unicodefffe", "UTF-16BE"},
      {"utf-16", "UTF-16LE"},
      {"ucs-2", "UTF-16LE"},
  };
  for (const auto& [label, name] : cases) {
    // Every row gets the same assertion, so streaming the label is what tells a failure which
    // alias broke.
    EXPECT_EQ(lookup_label(label), std::optional<std::string>(name)) << label;
  }
}

TEST(Labels, EveryCanonicalNameIsItsOwnLabelInAnyCase) {
  // name is taken by value as a std::string, so it can be copied into upper and lower and compared
  // with the optional the lookup returns.
  for (const std::string name : kCanonicalNames) {
    std::string upper = name, lower = name;
    // The cast to unsigned char keeps toupper defined for bytes above 0x7F; for these ASCII names,
    // "Shift_JIS" becomes "SHIFT_JIS".
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // All three spellings must give back the table's spelling, not the input's, so the match
    // ignores case but the result does not.
    EXPECT_EQ(lookup_label(name), name);
    EXPECT_EQ(lookup_label(upper), name);
    EXPECT_EQ(lookup_label(lower), name);
  }
}

TEST(Labels, AsciiWhitespaceAroundIsIgnored) {
  EXPECT_EQ(lookup_label("  LATIN1  "), "windows-1252");
  // Tab, line feed, form feed, carriage return and space are trimmed from both ends, and the
  // mixed-case "UtF8" still matches the utf8 alias.
  EXPECT_EQ(lookup_label("\t\n\f\rUtF8\r\n \t"), "UTF-8");
  EXPECT_EQ(lookup_label("\fShift_JIS"), "Shift_JIS");
}

TEST(Labels, UnknownLabelsNameNothing) {
  // Each entry must give nullopt. The empty and all-whitespace labels are empty after trimming.
  // The rest are near misses (an inner space, an underscore, an extra suffix) or characters
  // outside ASCII that only resemble the expected ones. The NUL case is built with an explicit
  // length because a plain literal would end at the NUL.
  const std::string unknown[] = {
      "",
      " \t ",
      "utf-7",
      "utf-32",
      "iso-8859-12",
      "latin 1",
      "utf_8",
      "x-user-defined2",
      "gb 18030",
      "\vutf-8",                                 // vertical tab is not ASCII whitespace
      "\xC2\xA0utf-8",                           // nor is a no-break space
      std::string("utf-8\0", 6),                 // nor NUL
      "\xEF\xBC\xB5\xEF\xBC\xB4\xEF\xBC\xA6-8",  // full-width letters only look alike
      "\xC4\xB0so-8859-2",                       // Unicode case folding does not apply
  };
  for (const auto& label : unknown) {
    // escaped prints control and non-ASCII bytes visibly, so the message shows which invisible
    // character was involved.
    EXPECT_EQ(lookup_label(label), std::nullopt) << escaped(label);
  }
}

TEST(Labels, DecodeFallsBackToUtf8ForUnknownLabels) {
  for (const char* label : {"", "utf-7", "no-such-label"}) {
    // "\xC3\xA9" is the UTF-8 form of U+00E9, so decoding as UTF-8 must return the input
    // unchanged.
    const auto decoded = decode("caf\xC3\xA9", label);
    EXPECT_EQ(decoded.encoding, "UTF-8") << label;
    EXPECT_EQ(decoded.text, "caf\u00E9") << label;
  }
  // A label that is absent altogether also falls back to UTF-8, not only one that is present but
  // unknown.
  EXPECT_EQ(decode("caf\xC3\xA9", std::nullopt).encoding, "UTF-8");
}

TEST(Labels, EveryEncodingReportsItsNameAndKeepsAscii) {
  // The decoders themselves are checked per encoding in legacy_decoder_test.cpp.
  for (const std::string name : kCanonicalNames) {
    // "A\x80" is one ASCII byte and one high byte. The high byte's mapping differs per encoding
    // and is not checked here; only the reported name and the leading A are.
    const auto decoded = decode("A\x80", name);
    EXPECT_EQ(decoded.encoding, name);
    // The two bytes form one 16-bit unit. Little-endian takes 0x80 as the high byte and gives
    // U+8041; big-endian takes 0x41 as the high byte and gives U+4180. So no separate A appears.
    if (name == "UTF-16LE") {
      EXPECT_EQ(decoded.text, "\u8041");
    } else if (name == "UTF-16BE") {
      EXPECT_EQ(decoded.text, "\u4180");
    } else if (name == "replacement") {
      // The replacement encoding turns any non-empty input into a single U+FFFD, so the A is lost
      // too.
      EXPECT_EQ(decoded.text, "\uFFFD");
    } else {
      // Only the first character is compared, since what follows depends on how each encoding
      // treats 0x80.
      EXPECT_EQ(decoded.text.substr(0, 1), "A") << name;
    }
  }
}

}  // namespace
