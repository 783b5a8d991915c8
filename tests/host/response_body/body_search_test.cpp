// The search of a kept body: the matches the page's finder (ui/core/responses/search/MatchFinder.ts)
// finds, in its UTF-16 coordinates. Each case writes the body with its expected matches between
// « and », so a wrong offset, a wrong length or a missing match all show in the marked text.
#include <atomic>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "response_body/body_search.h"
#include "response_body/json_tokens.h"

namespace ostrelan::response_body {
namespace {

constexpr SearchScope kKeys = SearchScope::keys;
constexpr SearchScope kValues = SearchScope::values;
constexpr SearchScope kBoth = SearchScope::both;

struct Case {
  std::string body;
  std::string query;
  bool case_sensitive;
  SearchScope scope;
  std::string expected;  // the body with each match between « and »
};

std::size_t utf8_length(unsigned char lead) { return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4; }

// The body with the spans marked, walking it a character at a time in UTF-16 units. A span that
// does not start or end between two characters is reported as such.
std::string marked(std::string_view body, const MatchSpans& spans) {
  std::string out;
  std::size_t next = 0;
  std::size_t unit = 0;
  std::size_t close_at = SIZE_MAX;
  for (std::size_t at = 0;;) {
    if (unit == close_at) {
      out += "»";
      close_at = SIZE_MAX;
    }
    if (close_at == SIZE_MAX && next < spans.offsets.size() && unit == spans.offsets[next]) {
      out += "«";
      close_at = unit + spans.lengths[next++];
    }
    if (at >= body.size()) break;
    const std::size_t length = utf8_length(static_cast<unsigned char>(body[at]));
    out.append(body.substr(at, length));
    unit += length == 4 ? 2 : 1;
    at += length;
  }
  if (close_at != SIZE_MAX || next < spans.offsets.size()) out += " <spans not between characters>";
  return out;
}

std::string search_marked(const Case& c, bool is_json) {
  auto spans = find_matches(c.body, SearchQuery{c.query, c.case_sensitive, c.scope}, is_json);
  if (!spans) return "<stopped>";
  return marked(c.body, *spans);
}

TEST(BodySearch, TextThatIsNotJsonMatchesEveryOccurrence) {
  const std::vector<Case> cases = {
      {R"(Error: "Name" missing; name: {x})", "name", false, kBoth, R"(Error: "«Name»" missing; «name»: {x})"},
      {R"(Error: "Name" missing; name: {x})", "name", true, kBoth, R"(Error: "Name" missing; «name»: {x})"},
      // Scope means nothing outside JSON: quotes and punctuation are plain characters.
      {R"(Error: "Name" missing; name: {x})", "\" m", false, kKeys, R"(Error: "Name«" m»issing; name: {x})"},
      // Pattern characters are taken literally.
      {"a.b axb (a) [a]", "a.b", false, kBoth, "«a.b» axb (a) [a]"},
      {"a.b axb (a) [a]", "(a)", false, kBoth, "a.b axb «(a)» [a]"},
      // Escapes are plain text too.
      {R"(caf\u00e9 café)", "é", false, kBoth, R"(caf\u00e9 caf«é»)"},
      {R"(a\nb)", "\\n", false, kBoth, R"(a«\n»b)"},
      // Matches do not overlap: the next is looked for after the last one's end.
      {"aaaaa", "aa", false, kBoth, "«aa»«aa»a"},
      {"abababa", "aba", false, kBoth, "«aba»b«aba»"},
  };
  for (const Case& c : cases) EXPECT_EQ(search_marked(c, false), c.expected) << c.body << " / " << c.query;
}

TEST(BodySearch, IgnoringCaseFoldsOneUtf16UnitAtATimeAsThePagesPatterns) {
  const std::vector<Case> cases = {
      {"Ünïcode ÜNÏCODE ünïcode", "ÜNÏ", false, kBoth, "«Ünï»code «ÜNÏ»CODE «ünï»code"},
      {"Ünïcode ÜNÏCODE ünïcode", "ünï", true, kBoth, "Ünïcode ÜNÏCODE «ünï»code"},
      // ß upper-cases to two letters, so it folds to nothing else; ẞ is its own upper case.
      {"STRASSE straße STRAẞE", "ß", false, kBoth, "STRASSE stra«ß»e STRAẞE"},
      {"STRASSE straße STRAẞE", "ss", false, kBoth, "STRA«SS»E straße STRAẞE"},
      // Long s, dotless i and the Kelvin sign upper-case to ASCII, which does not count.
      {"ſ s S", "S", false, kBoth, "ſ «s» «S»"},
      {"ſ s S", "ſ", false, kBoth, "«ſ» s S"},
      {"I i ı İ", "i", false, kBoth, "«I» «i» ı İ"},
      {"K k \u212A", "k", false, kBoth, "«K» «k» \u212A"},
      {"K k \u212A", "\u212A", false, kBoth, "K k «\u212A»"},
      // Both sigmas and the capital share one upper case.
      {"Σσς", "ς", false, kBoth, "«Σ»«σ»«ς»"},
      {"Σσς", "ς", true, kBoth, "Σσ«ς»"},
      // A title-case letter folds with its upper and lower case.
      {"Ǆ ǅ ǆ", "ǆ", false, kBoth, "«Ǆ» «ǅ» «ǆ»"},
      // Characters beyond the BMP are two units, which never fold (Deseret capital and small long I).
      {"\U00010400\U00010428", "\U00010428", false, kBoth, "\U00010400«\U00010428»"},
      // After characters beyond the BMP, offsets count two units for each.
      {"😀a😀a", "A", false, kBoth, "😀«a»😀«a»"},
      {"😀a😀a", "😀", false, kBoth, "«😀»a«😀»a"},
  };
  for (const Case& c : cases) EXPECT_EQ(search_marked(c, false), c.expected) << c.body << " / " << c.query;
}

TEST(BodySearch, JsonMatchesCountOnlyInsideOneKeyOrOneValue) {
  const std::string body = R"({"Name": "name", "list": ["NAME", {"surname": 1}], "named": true, "n": "no"})";
  const std::vector<Case> cases = {
      {body, "name", false, kBoth,
       R"({"«Name»": "«name»", "list": ["«NAME»", {"sur«name»": 1}], "«name»d": true, "n": "no"})"},
      {body, "name", false, kKeys,
       R"({"«Name»": "name", "list": ["NAME", {"sur«name»": 1}], "«name»d": true, "n": "no"})"},
      {body, "name", false, kValues,
       R"({"Name": "«name»", "list": ["«NAME»", {"surname": 1}], "named": true, "n": "no"})"},
      {body, "name", true, kBoth,
       R"({"Name": "«name»", "list": ["NAME", {"sur«name»": 1}], "«name»d": true, "n": "no"})"},
      {body, "name", true, kKeys,
       R"({"Name": "name", "list": ["NAME", {"sur«name»": 1}], "«name»d": true, "n": "no"})"},
      // Never punctuation, a quote of a key, or across a key and its value.
      {body, "\": \"", false, kBoth, body},
      {body, "\"list", false, kBoth, body},
      {body, "list\": [", false, kBoth, body},
      // White space inside a string is part of it.
      {R"({"k": "a a a"})", "a a", false, kBoth, R"({"k": "«a a» a"})"},
      // Numbers and literals are values.
      {R"({"a": [true, false, null, -12.5e3]})", "12.5e", false, kValues, R"({"a": [true, false, null, -«12.5e»3]})"},
      {R"({"a": [true, false, null, -12.5e3]})", "true", false, kValues, R"({"a": [«true», false, null, -12.5e3]})"},
      {R"({"a": [true, false, null, -12.5e3]})", "true", false, kKeys, R"({"a": [true, false, null, -12.5e3]})"},
      // Escaped quotes and backslashes belong to their string.
      {R"({"say \"key\": x": "a \\", "key": "\"key\""})", "key", false, kKeys,
       R"({"say \"«key»\": x": "a \\", "«key»": "\"key\""})"},
      {R"({"say \"key\": x": "a \\", "key": "\"key\""})", "key", false, kValues,
       R"({"say \"key\": x": "a \\", "key": "\"«key»\""})"},
      // A match refused for its place lets the next start inside it.
      {R"({"aaa": "aaa"})", "aa", false, kValues, R"({"aaa": "«aa»a"})"},
      {R"({"aaa": "aaa"})", "aa", false, kKeys, R"({"«aa»a": "aaa"})"},
  };
  for (const Case& c : cases) EXPECT_EQ(search_marked(c, true), c.expected) << c.body << " / " << c.query;
}

TEST(BodySearch, JsonQueryCharactersAlsoMatchTheirEscapes) {
  // Every escape kind, upper- and lower-case hex, a character beyond the BMP escaped and not.
  const std::string body = R"({"caf\u00e9": "Caf\u00C9 au lait", "say": "a \"quoted\" word", "path": "C:\\dir\/file",)"
                           R"( "lines": "one\ntwo\ttab\r", "smile": "\ud83d\uDE00 and 😀", "ctl": "\b\f|"})";
  auto with_matches = [&](std::vector<std::pair<std::string, std::string>> replacements) {
    std::string expected = body;
    for (const auto& [plain, marked_part] : replacements)
      expected.replace(expected.find(plain), plain.size(), marked_part);
    return expected;
  };
  const std::vector<Case> cases = {
      {body, "é", false, kBoth, with_matches({{R"(caf\u00e9)", R"(caf«\u00e9»)"}, {R"(Caf\u00C9)", R"(Caf«\u00C9»)"}})},
      {body, "é", true, kBoth, with_matches({{R"(caf\u00e9)", R"(caf«\u00e9»)"}})},
      {body, "É", true, kBoth, with_matches({{R"(Caf\u00C9)", R"(Caf«\u00C9»)"}})},
      {body, "café", false, kBoth,
       with_matches({{R"(caf\u00e9)", R"(«caf\u00e9»)"}, {R"(Caf\u00C9)", R"(«Caf\u00C9»)"}})},
      {body, "café", false, kKeys, with_matches({{R"(caf\u00e9)", R"(«caf\u00e9»)"}})},
      {body, "café", false, kValues, with_matches({{R"(Caf\u00C9)", R"(«Caf\u00C9»)"}})},
      {body, "\"", false, kBoth, with_matches({{R"(a \"quoted\")", R"(a «\"»quoted«\"»)"}})},
      {body, "\"quoted\" w", false, kBoth, with_matches({{R"(\"quoted\" w)", R"(«\"quoted\" w»)"}})},
      {body, "\\", false, kBoth, with_matches({{R"(C:\\)", R"(C:«\\»)"}})},
      {body, "/", false, kBoth, with_matches({{R"(\/)", R"(«\/»)"}})},
      {body, "\\dir/", false, kBoth, with_matches({{R"(\\dir\/)", R"(«\\dir\/»)"}})},
      {body, "one\ntwo", false, kBoth, with_matches({{R"(one\ntwo)", R"(«one\ntwo»)"}})},
      {body, "\t", false, kBoth, with_matches({{R"(two\ttab)", R"(two«\t»tab)"}})},
      {body, "b\r", false, kBoth, with_matches({{R"(tab\r)", R"(ta«b\r»)"}})},
      {body, "\b\f|", false, kBoth, with_matches({{R"(\b\f|)", R"(«\b\f|»)"}})},
      {body, "😀", false, kBoth, with_matches({{R"(\ud83d\uDE00 and 😀)", R"(«\ud83d\uDE00» and «😀»)"}})},
  };
  for (const Case& c : cases) EXPECT_EQ(search_marked(c, true), c.expected) << c.query;
}

TEST(BodySearch, JsonEscapesFollowThePagesPatternToTheLetter) {
  const std::vector<Case> cases = {
      // An escape names only the query character's own upper and lower case: final sigma's
      // are itself and Σ, so an escaped σ is no match, while σ written as itself folds with it.
      {R"({"a": "\u03c3 σ \u03a3 \u03c2"})", "ς", false, kBoth, R"({"a": "\u03c3 «σ» «\u03a3» «\u03c2»"})"},
      // The Kelvin sign's lower case is k, so an escaped k is one, though k itself is not.
      {R"({"a": "\u006b k \u212A"})", "\u212A", false, kBoth, R"({"a": "«\u006b» k «\u212A»"})"},
      {R"({"a": "\u006b k \u212A"})", "k", false, kBoth, R"({"a": "\u006b «k» \u212A"})"},
      // Ignoring case takes `\U` as `\u`, as the page's case-insensitive pattern does.
      {R"({"a": "\U00e9"})", "é", false, kBoth, R"({"a": "«\U00e9»"})"},
      {R"({"a": "\U00e9"})", "é", true, kBoth, R"({"a": "\U00e9"})"},
      // Nothing starts inside an escape: not its letter, not its hex digits.
      {R"({"a": "x\ny\u00e9\ttab"})", "n", false, kBoth, R"({"a": "x\ny\u00e9\ttab"})"},
      {R"({"a": "x\ny\u00e9\ttab"})", "00e9", false, kBoth, R"({"a": "x\ny\u00e9\ttab"})"},
      {R"({"a": "x\ny\u00e9\ttab"})", "tt", false, kBoth, R"({"a": "x\ny\u00e9\ttab"})"},
      {R"({"a": "x\ny\u00e9\ttab"})", "\\n", false, kBoth, R"({"a": "x\ny\u00e9\ttab"})"},
      {R"({"a": "\u00e9e9"})", "e9", false, kBoth, R"({"a": "\u00e9«e9»"})"},
      // After an escaped backslash, "u" is a letter of the text.
      {R"({"a": "\\u00000"})", "00", false, kBoth, R"({"a": "\\u«00»«00»0"})"},
      {R"({"a": "\\u00000"})", "\\u", false, kBoth, R"({"a": "«\\u»00000"})"},
  };
  for (const Case& c : cases) EXPECT_EQ(search_marked(c, true), c.expected) << c.body << " / " << c.query;
}

TEST(BodySearch, OffsetsAndLengthsAreUtf16Units) {
  // 😀 and the escapes' units: the escaped pair is twelve units long, the literal one two.
  const std::string body = R"(["😀", "\ud83d\ude00", "é😀"])";
  auto spans = find_matches(body, SearchQuery{"😀", false, kBoth}, true);
  ASSERT_TRUE(spans);
  EXPECT_EQ(spans->offsets, (std::vector<std::uint32_t>{2, 8, 25}));
  EXPECT_EQ(spans->lengths, (std::vector<std::uint32_t>{2, 12, 2}));
  EXPECT_EQ(utf16_units(body), 29u);
}

TEST(BodySearch, Utf16CountsTwoUnitsForCharactersBeyondTheBmpOnly) {
  const std::vector<std::pair<std::string, std::size_t>> cases = {
      {"", 0},
      {"abcdefgh", 8},
      {"ééééééééé", 9},                     // two-byte characters across eight-byte words
      {"😀😀😀😀😀", 10},                        // four-byte characters, two units each
      {"a😀bcdefg😀", 1 + 2 + 6 + 2},         // one across the end of the first word
      {"日本語のテキスト", 8},              // three-byte characters
      {"x\xF0\x9F\x98\x80yz€", 1 + 2 + 3},  // written out byte by byte
  };
  for (const auto& [text, units] : cases) EXPECT_EQ(utf16_units(text), units) << text;
}

TEST(BodySearch, BytesThatAreNotUtf8ReadAsReplacementCharacters) {
  // "a", FF, "b", "é", an unfinished three-byte sequence, "c": the decoder reads FF and E2 82 as
  // one U+FFFD each, and so does the search, in the text and in the query.
  const std::string body =
      "a\xFF"
      "b\xC3\xA9\xE2\x82"
      "c";
  for (const std::string query : {"\xEF\xBF\xBD", "\xFF", "\xE2\x82"}) {
    auto spans = find_matches(body, SearchQuery{query, false, kBoth}, false);
    ASSERT_TRUE(spans);
    EXPECT_EQ(spans->offsets, (std::vector<std::uint32_t>{1, 4}));
    EXPECT_EQ(spans->lengths, (std::vector<std::uint32_t>{1, 1}));
  }
  // Cut sequences at the very end of a JSON text, inside a string and after a backslash.
  for (const std::string cut : {"[\"\\u00\xC3", "[\"\\\xE2\x82", "\"\\", "\xF0\x9F\x98"}) {
    for (const std::string query : {"é", "\\", "\"", "\xF0\x9F\x98\x80", "\xEF\xBF\xBD"})
      EXPECT_TRUE(find_matches(cut, SearchQuery{query, false, kKeys}, true)) << cut;
  }
}

TEST(BodySearch, ALongRunOfEscapedBackslashesIsOneMatchAPair) {
  // ["\\\\...\\"]: a hundred thousand escaped backslashes, each found after counting those before it.
  constexpr std::uint32_t kPairs = 100000;
  const std::string body = "[\"" + std::string(2 * kPairs, '\\') + "\"]";
  auto spans = find_matches(body, SearchQuery{"\\", true, kValues}, true);
  ASSERT_TRUE(spans);
  ASSERT_EQ(spans->offsets.size(), kPairs);
  for (std::uint32_t pair = 0; pair < kPairs; pair += 999) {
    EXPECT_EQ(spans->offsets[pair], 2 + 2 * pair);
    EXPECT_EQ(spans->lengths[pair], 2u);
  }
}

TEST(BodySearch, EmptyOrOverlongQueriesFindNothing) {
  const std::string body = R"({"a": "aaaa"})";
  for (const std::string& query : {std::string(), std::string(body.size() + 1, 'a'), body + body}) {
    auto spans = find_matches(body, SearchQuery{query, false, kBoth}, true);
    ASSERT_TRUE(spans);
    EXPECT_TRUE(spans->offsets.empty()) << query;
  }
  auto whole = find_matches(body, SearchQuery{body, true, kBoth}, false);
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->offsets, (std::vector<std::uint32_t>{0}));
}

TEST(BodySearch, AStopAskedForEndsTheSearchWithoutAnAnswer) {
  const std::string body(std::size_t{3} << 20, 'a');
  std::atomic<bool> stop{true};
  EXPECT_FALSE(find_matches(body, SearchQuery{"aab", false, kBoth}, false, &stop));
  EXPECT_FALSE(find_matches(body, SearchQuery{"a", false, kBoth}, false, &stop));
  stop = false;
  auto found = find_matches(body, SearchQuery{"aa", false, kBoth}, false, &stop);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->offsets.size(), body.size() / 2);
}

}  // namespace
}  // namespace ostrelan::response_body
