// Charset extraction from Content-Type values, and decode_body() putting it together with the
// label look-up and BOM sniffing.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "http/encoding/body_decoder.h"
#include "test_text.h"

namespace {

using ostrelan::encoding::charset_from_content_type;
using ostrelan::encoding::decode_body;

struct CharsetCase {
  std::string content_type;
  // nullopt means that no charset is found, which is a different result from a found but empty
  // one.
  std::optional<std::string> charset;
};

TEST(ContentTypeCharset, WellFormedValues) {
  // The type and parameter names match regardless of case, while the value keeps its case. Blanks
  // and tabs around each ';' and at the end are dropped, and parameters without '=' are skipped. A
  // blank next to '=' means the parameter does not match, so "charset = big5" gives no charset.
  const CharsetCase cases[] = {
      {"text/html; charset=utf-8", "utf-8"},
      {"text/html;charset=ISO-8859-1", "ISO-8859-1"},
      {"TEXT/PLAIN; CHARSET=koi8-r", "koi8-r"},
      {"  text/plain ; charset=gbk  ", "gbk"},
      {"text/plain;\tcharset=big5\t", "big5"},
      {"text/plain; format=flowed; charset=euc-kr; delsp=yes", "euc-kr"},
      {"text/plain; charset=big5 ; x=y", "big5"},
      {"text/plain; foo; charset=big5", "big5"},
      {"application/json", std::nullopt},
      {"application/vnd.api+json; version=2", std::nullopt},
      // The first charset parameter decides; an empty unquoted one does not count.
      {"text/plain; charset=gbk; charset=big5", "gbk"},
      {"text/plain; charset=; charset=big5", "big5"},
      {"text/plain; charset; charset=big5", "big5"},
      {"text/plain; charset = big5", std::nullopt},
      {"text/plain; charset=", std::nullopt},
      {"text/plain; charset", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(charset_from_content_type(c.content_type), c.charset) << c.content_type;
  }
}

TEST(ContentTypeCharset, QuotedValues) {
  // Inside quotes, a backslash keeps the next character and ';' is part of the value. Text after
  // the closing quote is ignored, and an unterminated quote runs to the end of the value. Unlike
  // an unquoted empty value, "" counts as a charset. A "charset=" that sits inside another
  // parameter's quoted value is not matched.
  const CharsetCase cases[] = {
      {"text/plain; charset=\"latin1\"", "latin1"},
      {"text/plain; charset=\"lat\\in1\"", "latin1"},
      {"text/plain; charset=\"a;b\"", "a;b"},
      {"text/plain; charset=\"latin1\"trailing; x=y", "latin1"},
      {"text/plain; charset=\"unterminated", "unterminated"},
      {"text/plain; charset=\"ends in backslash\\", "ends in backslash\\"},
      {"text/plain; charset=\"\"; charset=big5", ""},
      {"text/plain; x=\"a;charset=utf-8\"; charset=big5", "big5"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(charset_from_content_type(c.content_type), c.charset) << c.content_type;
  }
}

TEST(ContentTypeCharset, MalformedValuesHaveNoCharset) {
  // A value with no type or no subtype, a blank inside the type, a list of types, or a parenthesis
  // in the type gives no charset. The same holds for any byte that is neither a tab nor visible
  // ASCII, even one inside quotes.
  const std::string malformed[] = {
      "",
      "   ",
      "charset=utf-8",
      "text; charset=utf-8",
      "text/; charset=utf-8",
      "/plain; charset=utf-8",
      "text /plain; charset=utf-8",
      "text/pl ain; charset=utf-8",
      "text/html, text/plain; charset=utf-8",
      "te(x)t/plain; charset=utf-8",
      // Only TAB and visible ASCII may appear anywhere in the value.
      "text/plain; charset=utf-8\x80",
      "text/plain; charset=caf\xC3\xA9",
      "text/plain; charset=\"caf\xC3\xA9\"",
      "text/plain; charset=utf-8\n",
      "text/plain;\r\ncharset=utf-8",
      "text/plain\x7F; charset=utf-8",
      std::string("text/plain; charset=utf-8\0", 26),
  };
  for (const auto& value : malformed) {
    // escaped makes the control and non-ASCII bytes readable in the failure message.
    EXPECT_EQ(charset_from_content_type(value), std::nullopt) << escaped(value);
  }
}

TEST(DecodeBody, CharsetFromContentTypeChoosesTheDecoder) {
  struct Case {
    std::string body;
    std::optional<std::string> content_type;
    std::string text;
  };
  // The label decides the decoder. "ISO-8859-1" decodes 0x80 and 0x9F as the euro sign and Ÿ, as
  // windows-1252 does. With the UTF-8 fallback, the lone byte 0xE9 becomes U+FFFD. A UTF-16LE BOM
  // overrides a latin1 header, and a UTF-8 BOM is stripped from the text.
  const Case cases[] = {
      {"caf\xE9", "text/plain; charset=latin1", "caf\u00E9"},
      {"\x80\x9F", "text/plain; charset=\"ISO-8859-1\"", "\u20AC\u0178"},
      {"\xC4\xE5", "text/html; charset=windows-1251", "\u0414\u0435"},
      {"\x93\xFA\x96\x7B", "text/html; charset=Shift_JIS", "\u65E5\u672C"},
      // No header, no charset, an unknown charset or a malformed header: UTF-8.
      {"caf\xC3\xA9", std::nullopt, "caf\u00E9"},
      {"caf\xE9", std::nullopt, "caf\uFFFD"},
      {"caf\xE9", "application/json", "caf\uFFFD"},
      {"caf\xE9", "text/plain; charset=no-such-charset", "caf\uFFFD"},
      {"caf\xE9", "text/plain; charset=latin1\xC3\xA9", "caf\uFFFD"},
      {"caf\xE9", "charset=latin1", "caf\uFFFD"},
      // A byte-order mark wins over the header.
      {std::string("\xFF\xFEh\0i\0", 6), "text/plain; charset=latin1", "hi"},
      {"\xEF\xBB\xBF"
       "caf\xC3\xA9",
       "text/plain; charset=latin1", "caf\u00E9"},
      {"", "text/plain; charset=utf-16", ""},
  };
  for (const auto& c : cases) {
    // The body is printed in hex next to the header, so a failing case shows exactly which bytes
    // were decoded.
    EXPECT_EQ(escaped(decode_body(c.body, c.content_type)), escaped(c.text))
        << hex(c.body) << " with " << c.content_type.value_or("(no Content-Type)");
  }
}

}  // namespace
