// Which tree line shows a place of the text, as the host hands it with each match; and the UTF-16
// offsets turned back into bytes, on which that rests.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "response_body/json_tree.h"
#include "response_body/match_lines.h"
#include "response_body/utf16_positions.h"

using namespace ostrelan::response_body;

namespace {

JsonTree tree_of(std::string text) {
  auto tree = build_json_tree(std::make_shared<const std::string>(std::move(text)), nullptr);
  EXPECT_TRUE(tree.has_value());
  return std::move(*tree);
}

// The UTF-16 offset of the first `needle` in the text as the page counts it.
std::uint64_t offset_of(const JsonTree& tree, const std::string& needle) {
  return tree.utf16_offset(tree.text().find(needle));
}

TEST(MatchLines, FindTheLineWhoseKeyOrValueHoldsThePlace) {
  // Lines: 0 {, 1 "a": 1, 2 "list": [, 3 "x", 4 "ü ünï", 5 ], 6 "obj": {, 7 "1": "one", 8 "2": "two"
  // (index keys come first, in numeric order), 9 "k": "v", 10 }, 11 "𝄞": "clef", 12 }.
  const JsonTree tree = tree_of(R"({"a":1,"list":["x","ü ünï"],"obj":{"2":"two","1":"one","k":"v"},"𝄞":"clef"})");
  struct Case {
    const char* needle;
    std::optional<std::size_t> line;
  } cases[] = {
      {"\"a\"", 1},   {"1,", 1},      {"\"list\"", 2}, {"\"x\"", 3}, {"ünï", 4}, {"\"obj\"", 6},
      {"\"two\"", 8}, {"\"one\"", 7}, {"\"v\"", 9},    {"clef", 11}, {"𝄞", 11},  {"{\"a\"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(line_of_offset(tree, offset_of(tree, c.needle)), c.line) << c.needle;
}

TEST(MatchLines, ARepeatedKeysReplacedValueIsShownByNoLine) {
  const JsonTree tree = tree_of(R"({"k":"first","k":"second"})");
  EXPECT_EQ(line_of_offset(tree, offset_of(tree, "second")), 1u);
  EXPECT_EQ(line_of_offset(tree, offset_of(tree, "first")), std::nullopt);
}

TEST(MatchLines, UnitsTurnBackIntoTheBytesTheyCameFrom) {
  // Characters of one to four bytes, across several 4 KiB blocks, some cut by a block's edge.
  std::string text;
  for (int i = 0; i < 3000; ++i) text += i % 4 == 0 ? "a" : i % 4 == 1 ? "é" : i % 4 == 2 ? "€" : "𝄞";
  const Utf16Positions positions(text);
  for (std::size_t byte = 0; byte <= text.size(); ++byte) {
    if (byte < text.size() && (static_cast<unsigned char>(text[byte]) & 0xC0) == 0x80) continue;
    EXPECT_EQ(positions.byte_at(positions.at(byte)), byte) << byte;
  }
  EXPECT_EQ(positions.byte_at(positions.length() + 5), text.size());
}

}  // namespace
