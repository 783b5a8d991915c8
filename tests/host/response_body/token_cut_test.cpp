// Long string tokens are cut for a tree line between whole characters and escapes, and never
// inside a surrogate pair, escaped or raw.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "response_body/json_tokens.h"
#include "response_body/token_cut.h"

using namespace ostrelan::response_body;

namespace {

std::string repeated(const std::string& piece, std::size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

std::string quoted(const std::string& inside) { return "\"" + inside + "\""; }

TEST(TokenCut, CutsBetweenWholeCharactersAndEscapes) {
  const std::string pair_escape = "\\ud83d\\ude00";
  const std::string pair_raw = "\xF0\x9F\x98\x80";
  struct Case {
    const char* what;
    std::string token;
    std::optional<std::size_t> kept;  // bytes before the added quote
  };
  const std::vector<Case> cases = {
      {"exactly the longest that fits", quoted(std::string(599'998, 'a')), std::nullopt},
      {"one unit more", quoted(std::string(599'999, 'a')), 599'999},
      {"ASCII", quoted(std::string(700'000, 'a')), 599'999},
      // 1 + 2k + 1 <= 600,000 units for k characters of two units (four bytes) each.
      {"characters past U+FFFF stay whole", quoted(repeated(pair_raw, 400'000)), 1 + 4 * 299'999},
      {"two-byte characters", quoted(repeated("\xC3\xA9", 700'000)), 1 + 2 * 599'998},
      // 1 + 6k + 1 <= 600,000.
      {"\\u escapes stay whole", quoted(repeated("\\u00e9", 200'000)), 1 + 6 * 99'999},
      {"short escapes stay whole", quoted("a" + repeated("\\n", 400'000)), 1 + 1 + 2 * 299'998},
      // 1 + 12k + 1 <= 600,000.
      {"escaped pairs stay whole", quoted(repeated(pair_escape, 100'000)), 1 + 12 * 49'999},
      // Six units more would fit after the 'a's, but only half the pair.
      {"an escaped pair is not halved", quoted(std::string(599'990, 'a') + pair_escape + "b"), 1 + 599'990},
      {"a lone escaped surrogate is one escape", quoted(std::string(599'990, 'a') + "\\ud83d" + repeated("b", 10)),
       1 + 599'990 + 6 + 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<std::size_t> kept = token_cut(c.token);
    EXPECT_EQ(kept, c.kept);
    if (!kept) continue;
    const std::string shown = c.token.substr(0, *kept) + "\"";
    // Still a string JSON.parse reads whole, at most 600,000 UTF-16 units as written.
    const StringToken read = read_string(shown, 0);
    EXPECT_EQ(read.end, shown.size());
    EXPECT_LE(read.utf16_units, kMaxTokenUnits);
  }
}

}  // namespace
