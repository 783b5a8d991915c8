// The tree lines of a JSON text: the page's scanner's lines, in JSON.parse's member order, with
// its width estimate; and no tree for anything JSON.parse refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "response_body/json_tokens.h"
#include "response_body/json_tree.h"

using namespace ostrelan::response_body;

namespace {

// Wraps the text in a shared const string and passes no stop flag, so these builds are never asked
// to give up; only AStopAsksItToGiveUp passes a flag.
std::optional<JsonTree> tree_of(std::string text) {
  return build_json_tree(std::make_shared<const std::string>(std::move(text)), nullptr);
}

// One string a line: two spaces of indent per level, the key as written and a colon, then a
// leaf's value as written, a header's bracket with its child count and closing line
// ("{2>6"), or a closing bracket.
std::vector<std::string> shown(const JsonTree& tree) {
  std::vector<std::string> out;
  for (std::size_t line = 0; line < tree.line_count(); ++line) {
    std::string text(2 * tree.depth(line), ' ');
    if (auto key = tree.key_at(line)) {
      text += std::string_view(tree.text()).substr(*key, valid_string_end(tree.text(), *key) - *key);
      text += ':';
    }
    const LineKind kind = tree.kind(line);
    if (kind == LineKind::kObject || kind == LineKind::kArray) {
      text += kind == LineKind::kObject ? '{' : '[';
      text += std::to_string(tree.child_count(line)) + ">" + std::to_string(tree.closing_line(line));
    } else if (is_closing(kind)) {
      text += kind == LineKind::kCloseObject ? '}' : ']';
    } else {
      text += tree.value_token(line);
    }
    out.push_back(std::move(text));
  }
  return out;
}

struct LinesCase {
  const char* what;
  std::string body;
  std::vector<std::string> lines;
};

// The expected orders follow JSON.parse. Keys that are canonical integers below 4294967295 come
// first in ascending numeric order, and the rest follow in the order they first appear. "01", "-1"
// and "4294967295" are therefore ordinary keys. A repeated key keeps the place of its first
// spelling, escaped or not, and takes the value of its last.
TEST(JsonTree, LinesInTheOrderJsonParseGivesTheMembers) {
  const std::vector<LinesCase> cases = {
      {"a number at the top", " -0.5e+3\n", {"-0.5e+3"}},
      {"a string at the top", "\"s\"", {"\"s\""}},
      {"true, false, null in an array", "[true,false,null]", {"[3>4", "  true", "  false", "  null", "]"}},
      {"empty containers keep their white space", "[ [ ] , {\n} ,[]]", {"[3>4", "  [ ]", "  {\n}", "  []", "]"}},
      {"an empty object at the top", "{ }", {"{ }"}},
      {"members in body order",
       R"({"b":1,"a":[true,{"c":"x"}]})",
       {"{2>8", "  \"b\":1", "  \"a\":[2>7", "    true", "    {1>6", "      \"c\":\"x\"", "    }", "  ]", "}"}},
      {"white space around every token",
       " { \"k\" : [ 1 , 2 ] } ",
       {"{1>5", "  \"k\":[2>4", "    1", "    2", "  ]", "}"}},
      {"array-index keys first, in numeric order",
       R"({"b":1,"2":2,"a":3,"1":4,"01":5,"4294967295":6,"4294967294":7,"-1":8})",
       {"{8>9", "  \"1\":4", "  \"2\":2", "  \"4294967294\":7", "  \"b\":1", "  \"a\":3", "  \"01\":5",
        "  \"4294967295\":6", "  \"-1\":8", "}"}},
      {"an escaped digit is an index key", R"({"x":0,"\u0033":1})", {"{2>3", "  \"\\u0033\":1", "  \"x\":0", "}"}},
      {"a repeated key keeps its first place and its last value",
       R"({"a":1,"b":2,"a":{"x":3}})",
       {"{2>5", "  \"a\":{1>3", "    \"x\":3", "  }", "  \"b\":2", "}"}},
      {"a key spelled with escapes repeats the same key",
       R"({"a":[1,2],"b":0,"\u0061":"last"})",
       {"{2>3", "  \"\\u0061\":\"last\"", "  \"b\":0", "}"}},
      {"an escaped surrogate pair is the character written raw",
       "{\"\\ud83d\\ude00\":1,\"\xF0\x9F\x98\x80\":2}",
       {"{1>2", "  \"\xF0\x9F\x98\x80\":2", "}"}},
      {"lone surrogates repeat only when they are the same unit",
       R"({"\ud800":1,"\udc00":2,"\uD800":3})",
       {"{2>3", "  \"\\uD800\":3", "  \"\\udc00\":2", "}"}},
      {"rearranged objects inside rearranged objects",
       R"([{"1":{"b":0,"0":1},"0":[],"1":{"z":{"2":2,"1":1}}}])",
       {"[1>10", "  {2>9", "    \"0\":[]", "    \"1\":{1>8", "      \"z\":{2>7", "        \"1\":1", "        \"2\":2",
        "      }", "    }", "  }", "]"}},
      {"numbers as written",
       "[0,-0,1.5,-12e3,4E+2,5e-1,123456789012345678901234567890]",
       {"[7>8", "  0", "  -0", "  1.5", "  -12e3", "  4E+2", "  5e-1", "  123456789012345678901234567890", "]"}},
      {"strings with every escape and non-ASCII text",
       "[\"\\\"\\\\\\/\\b\\f\\n\\r\\t\\u00e9\",\"Zo\xC3\xAB \xE2\x9C\x93 \xF0\x9F\x98\x80\",\"\x7F\"]",
       {"[3>4", "  \"\\\"\\\\\\/\\b\\f\\n\\r\\t\\u00e9\"", "  \"Zo\xC3\xAB \xE2\x9C\x93 \xF0\x9F\x98\x80\"",
        "  \"\x7F\"", "]"}},
  };
  // SCOPED_TRACE names the failing case in each message, because every case runs in this one loop.
  for (const LinesCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto tree = tree_of(c.body);
    // ASSERT stops the whole test at the first refused body, since a missing tree has no lines to
    // compare.
    ASSERT_TRUE(tree.has_value());
    EXPECT_EQ(shown(*tree), c.lines);
  }
}

// Each body is one that JSON.parse throws on, and the build must return no tree rather than a
// partial one. The cases include a byte-order mark, a vertical tab and a no-break space, none of
// which JSON counts as white space. They also include bytes that are not valid UTF-8 inside
// strings.
TEST(JsonTree, NothingJsonParseRefusesHasATree) {
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"nothing", ""},
      {"white space only", " \n\t\r"},
      {"an unclosed object", "{"},
      {"an unclosed array", "[1,2"},
      {"a trailing comma in an array", "[1,]"},
      {"a trailing comma in an object", R"({"a":1,})"},
      {"a missing comma", "[1 2]"},
      {"a missing colon", R"({"a" 1})"},
      {"a key that is not a string", "{a:1}"},
      {"single quotes", "{'a':1}"},
      {"a leading zero", "01"},
      {"a fraction without digits", "1."},
      {"a fraction without an integer", ".5"},
      {"a lone minus", "-"},
      {"a plus sign", "+1"},
      {"an exponent without digits", "1e"},
      {"an exponent sign without digits", "1e+"},
      {"a hexadecimal number", "0x1F"},
      {"NaN", "NaN"},
      {"a cut literal", "tru"},
      {"a literal in capitals", "True"},
      {"a literal run on", "nulll"},
      {"an unclosed string", "\"abc"},
      {"an unknown escape", R"("\x41")"},
      {"a short \\u escape", R"("\u12G4")"},
      {"an escape cut by the end", "\"\\u12"},
      {"a raw tab in a string", "\"a\tb\""},
      {"a raw newline in a string", "\"a\nb\""},
      {"a byte-order mark", "\xEF\xBB\xBF{}"},
      {"content after the value", "{} x"},
      {"two values", "[] []"},
      {"a closing bracket of the other kind", "[1}"},
      {"a vertical tab as white space", "\v1"},
      {"a no-break space as white space",
       "\xC2\xA0"
       "1"},
      {"bytes that are not UTF-8 in a string", "\"\xC3\x28\""},
      {"an encoded surrogate in a string", "\"\xED\xA0\x80\""},
      {"an overlong encoding in a string", "\"\xC0\xAF\""},
      {"a character past U+10FFFF", "\"\xF4\x90\x80\x80\""},
      {"a character cut by the end", "\"\xE2\x9C"},
      {"a NUL byte after the value", std::string("1\0", 2)},
  };
  // EXPECT rather than ASSERT, so every refused body is checked even after one fails.
  for (const auto& [what, body] : cases) {
    EXPECT_FALSE(tree_of(body).has_value()) << what;
  }
}

// The page's estimate: depth * 33 + 20 + (key chars + 2 + value chars + 1) * 9 for a leaf, and
// depth * 33 + 18 + (key chars + 2 + 16) * 9 for a header, chars in UTF-16 units as written.
TEST(JsonTree, WidestLineIsThePagesEstimate) {
  // The token is 200,002 characters long, but its expected width counts 100,003. The estimate
  // therefore uses the token as cut for drawing, not its full length.
  const std::string long_string = "\"" + std::string(200'000, 'a') + "\"";
  struct Case {
    const char* what;
    std::string body;
    std::uint64_t px;
  };
  // Worked example: in {"ab":"xyz"} the top header has no key and costs 18 + 16 * 9 = 162. Its
  // leaf costs 33 + 20 + (4 + 2 + 5 + 1) * 9 = 161, so the header is widest. A keyless line also
  // drops the key's 2, as "12345" shows: 20 + (5 + 1) * 9.
  const std::vector<Case> cases = {
      {"a number at the top", "12345", 20 + 6 * 9},
      {"a header wider than its leaves", R"({"ab":"xyz"})", 18 + 16 * 9},
      {"a leaf with its key, one level in", R"({"key":"a long string value"})", 33 + 20 + (5 + 2 + 21 + 1) * 9},
      {"an empty container counts two characters", "[{    }]", 18 + 16 * 9},
      {"a keyed header three levels in", R"([[{"name":[1]}]])", 3 * 33 + 18 + (6 + 2 + 16) * 9},
      {"non-ASCII text counts UTF-16 units", "\"\xC3\xA9\xF0\x9F\x98\x80\"", 20 + (5 + 1) * 9},
      {"escapes count as written", R"("\u00e9\n")", 20 + (10 + 1) * 9},
      {"a long string counts as drawn, cut", long_string, 20 + (100'003 + 1) * 9},
      {"a repeated key's dropped value still counts", R"({"a":"a value wider than the rest","a":1})",
       33 + 20 + (3 + 2 + 29 + 1) * 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto tree = tree_of(c.body);
    ASSERT_TRUE(tree.has_value());
    EXPECT_EQ(tree->widest_line_px(), c.px);
  }
}

// Ten thousand levels and more: no recursion, every header finds its closing line.
TEST(JsonTree, DeepNesting) {
  for (const std::size_t levels : {std::size_t{10'000}, std::size_t{200'000}}) {
    SCOPED_TRACE(levels);
    std::string body;
    for (std::size_t i = 0; i < levels; ++i) body += i % 2 ? R"({"k":)" : "[";
    body += "0";
    // Counting i down from levels - 1 closes each level with the bracket of its own kind,
    // innermost first.
    for (std::size_t i = levels; i-- > 0;) body += i % 2 ? "}" : "]";
    auto tree = tree_of(body);
    ASSERT_TRUE(tree.has_value());
    ASSERT_EQ(tree->line_count(), 2 * levels + 1);
    for (std::size_t level = 0; level < levels; ++level) {
      ASSERT_EQ(tree->depth(level), level);
      ASSERT_EQ(tree->closing_line(level), 2 * levels - level);
      ASSERT_EQ(tree->child_count(level), 1u);
      ASSERT_EQ(tree->depth(2 * levels - level), level);
      ASSERT_EQ(tree->key_at(level).has_value(), level % 2 == 0 && level > 0) << level;
    }
    EXPECT_EQ(tree->value_token(levels), "0");
    // One bracket short is not JSON, however deep.
    body.pop_back();
    EXPECT_FALSE(tree_of(body).has_value());
  }
}

// Offsets the page gets are UTF-16 units: characters past U+FFFF count two.
TEST(JsonTree, Utf16Offsets) {
  // {"é":"😀","k":[1]}
  const std::string body = "{\"\xC3\xA9\":\"\xF0\x9F\x98\x80\",\"k\":[1]}";
  auto tree = tree_of(body);
  ASSERT_TRUE(tree.has_value());
  // Worked example: "{" and the quote are units 0 and 1, é is one unit, so the value's quote is
  // unit 5. The emoji takes two units, which puts "k"'s quote at 10 and the 1 at 15. The closing
  // "]}" brings the length to 18.
  EXPECT_EQ(tree->utf16_offset(*tree->key_at(1)), 1u);
  EXPECT_EQ(tree->utf16_offset(tree->value_at(1)), 5u);
  EXPECT_EQ(tree->utf16_offset(*tree->key_at(2)), 10u);
  EXPECT_EQ(tree->utf16_offset(tree->value_at(3)), 15u);
  EXPECT_EQ(tree->utf16_length(), 18u);

  // Across the offset table's 4 KiB blocks, with characters of every length straddling them.
  std::string text = "[";
  // Pieces of one to four bytes make strings of 3 to 6 bytes, so over about 16,500 bytes some
  // strings straddle each 4 KiB block edge.
  std::vector<std::pair<std::size_t, std::size_t>> starts;  // byte, UTF-16 unit of each string
  std::size_t units = 1;
  const std::string pieces[] = {"a", "\xC3\xA9", "\xE2\x9C\x93", "\xF0\x9F\x98\x80"};
  for (int i = 0; i < 3000; ++i) {
    // A comma precedes every string but the first and adds one unit.
    if (i) text += ',', ++units;
    starts.emplace_back(text.size(), units);
    const std::string& piece = pieces[i % 4];
    text += '"' + piece + '"';
    // A four-byte piece is two UTF-16 units; the shorter ones are one, and both quotes add two.
    units += 2 + (piece.size() == 4 ? 2 : 1);
  }
  text += ']';
  auto wide = tree_of(text);
  ASSERT_TRUE(wide.has_value());
  for (std::size_t i = 0; i < starts.size(); ++i) {
    ASSERT_EQ(wide->value_at(i + 1), starts[i].first);
    ASSERT_EQ(wide->utf16_offset(starts[i].first), starts[i].second) << i;
  }
  // The closing "]" adds the last unit.
  EXPECT_EQ(wide->utf16_length(), units + 1);
}

// With the flag set before the build starts, the result is no tree at all. Cleared, the same body
// of 100,001 numbers builds.
TEST(JsonTree, AStopAsksItToGiveUp) {
  std::string body = "[";
  for (int i = 0; i < 100'000; ++i) body += "1,";
  body += "1]";
  std::atomic<bool> stop{true};
  EXPECT_FALSE(build_json_tree(std::make_shared<const std::string>(body), &stop).has_value());
  stop = false;
  EXPECT_TRUE(build_json_tree(std::make_shared<const std::string>(body), &stop).has_value());
}

}  // namespace
