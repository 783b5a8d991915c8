// Percent-decoding into text (asset request paths), with ill-formed UTF-8 replaced by U+FFFD,
// and into raw bytes (URL user names and hosts).
#include <gtest/gtest.h>

#include <string>

#include "core/percent_decode.h"

namespace ostrelan {
namespace {

const std::string R = "\xEF\xBF\xBD";  // U+FFFD

struct DecodeCase {
  std::string input;
  std::string decoded;
};

void PrintTo(const DecodeCase& c, std::ostream* out) { *out << '"' << c.input << '"'; }

class PercentDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(PercentDecode, Decodes) {
  EXPECT_EQ(percent_decode_text(GetParam().input), GetParam().decoded) << GetParam().input;
}

INSTANTIATE_TEST_SUITE_P(
    Table, PercentDecode,
    ::testing::Values(DecodeCase{"", ""}, DecodeCase{"/plain/path.js", "/plain/path.js"},
                      DecodeCase{"/logo%5Fostrelan.png", "/logo_ostrelan.png"}, DecodeCase{"%41%6a", "Aj"},
                      DecodeCase{"a%2Fb", "a/b"}, DecodeCase{"%2e%2E", ".."}, DecodeCase{"100%", "100%"},
                      DecodeCase{"%4", "%4"}, DecodeCase{"%zz", "%zz"}, DecodeCase{"%%41", "%A"},
                      DecodeCase{"%4g", "%4g"}, DecodeCase{"a+b", "a+b"}, DecodeCase{"%00", std::string(1, '\0')},
                      DecodeCase{"%e2%82%ac", "\xE2\x82\xAC"},         // euro sign
                      DecodeCase{"%F0%9F%98%80", "\xF0\x9F\x98\x80"},  // outside the BMP
                      DecodeCase{"%ff", R}, DecodeCase{"x%80y", "x" + R + "y"},
                      DecodeCase{"%e2%82", R},                                      // truncated: one replacement
                      DecodeCase{"%e2%82x", R + "x"}, DecodeCase{"%c0%af", R + R},  // overlong lead, lone continuation
                      DecodeCase{"%ed%a0%80", R + R + R},                           // surrogate
                      DecodeCase{"%f4%90%80%80", R + R + R + R},                    // above U+10FFFF
                      DecodeCase{"%f0%9f%98", R}, DecodeCase{"%e2%28%a1", R + "(" + R},
                      DecodeCase{"\xFF/raw", R + "/raw"},  // raw bytes are checked too
                      DecodeCase{"%c3%a9t%c3%a9", "\xC3\xA9t\xC3\xA9"}));

TEST(PercentDecodeBytes, KeepsBytesThatAreNotUtf8) {
  EXPECT_EQ(percent_decode("%ff%00a%2"), std::string("\xFF\0a%2", 5));
  EXPECT_EQ(percent_decode("%c0%af"), "\xC0\xAF");
}

}  // namespace
}  // namespace ostrelan
