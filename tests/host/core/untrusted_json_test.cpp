// JSON from outside the host: parsed as usual up to the nesting limit, refused beyond it, and
// refused before a deep text is built (so a huge unclosed run ends at the limit, not at its end).
#include <gtest/gtest.h>

#include <string>

#include "core/untrusted_json.h"

using namespace ostrelan;
using Outcome = UntrustedJson::Outcome;

namespace {

std::string repeat(std::string_view piece, size_t times) {
  std::string out;
  for (size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// arrays(n) is n arrays nested n deep; objects(n) nests n one-key objects around the number 0.
std::string arrays(size_t levels) { return repeat("[", levels) + repeat("]", levels); }
std::string objects(size_t levels) { return repeat(R"({"k":)", levels) + "0" + repeat("}", levels); }
// Arrays and objects taking turns: [{"k":[{"k":...}]}]
std::string mixed(size_t levels) {
  std::string open, close;
  for (size_t i = 0; i < levels; ++i) {
    open += i % 2 ? R"({"k":)" : "[";
    // Each closer is put in front, so they close in the reverse of their opening order: three
    // levels give [{"k":[0]}].
    close.insert(0, i % 2 ? "}" : "]");
  }
  return open + "0" + close;
}

TEST(UntrustedJson, OutcomeByShape) {
  struct Case {
    const char* what;
    std::string text;
    Outcome outcome;
  };
  // Both the unclosed run and "too deep after many shallow siblings" (the outer bracket plus
  // kMaxJsonDepth arrays) come back too_deep. A shallow unclosed run and a syntax error met before
  // the limit come back not_json. Brackets inside strings and keys add no depth.
  const Case cases[] = {
      {"a plain call", R"({"cmd":"x","args":{"a":[1,2,{"b":null}]}})", Outcome::parsed},
      {"a scalar", "42", Outcome::parsed},
      {"arrays at the limit", arrays(kMaxJsonDepth), Outcome::parsed},
      {"objects at the limit", objects(kMaxJsonDepth), Outcome::parsed},
      {"mixed at the limit", mixed(kMaxJsonDepth), Outcome::parsed},
      {"arrays one over", arrays(kMaxJsonDepth + 1), Outcome::too_deep},
      {"objects one over", objects(kMaxJsonDepth + 1), Outcome::too_deep},
      {"mixed one over", mixed(kMaxJsonDepth + 1), Outcome::too_deep},
      {"60,000 levels", arrays(60000), Outcome::too_deep},
      {"an unclosed run", std::string(1 << 20, '['), Outcome::too_deep},
      {"deep inside a key's value", R"({"id":1,"args":)" + arrays(1000) + "}", Outcome::too_deep},
      {"many small objects side by side", "[" + repeat(R"({"a":[{}]},)", 100000) + "{}]", Outcome::parsed},
      {"too deep after many shallow siblings", "[" + repeat("{},", 100000) + arrays(kMaxJsonDepth) + "]",
       Outcome::too_deep},
      {"brackets in a string", "\"" + repeat("[{", 100000) + "\"", Outcome::parsed},
      {"brackets in a key", "{\"" + repeat("[", 1000) + "\":1}", Outcome::parsed},
      {"escaped quotes do not end the string", R"(["\"[[[[\\", 1])", Outcome::parsed},
      {"not JSON", "not json", Outcome::not_json},
      {"empty", "", Outcome::not_json},
      {"trailing text", "{} x", Outcome::not_json},
      {"unclosed but shallow", "[[[", Outcome::not_json},
      {"a syntax error before the limit", repeat("[", 10) + "}" + std::string(1000, '['), Outcome::not_json},
  };
  for (const auto& c : cases) {
    UntrustedJson result = parse_untrusted_json(c.text);
    EXPECT_EQ(result.outcome, c.outcome) << c.what;
    // Any outcome but parsed leaves the value null.
    if (c.outcome != Outcome::parsed) {
      EXPECT_TRUE(result.value.is_null()) << c.what;
    }
  }
}

TEST(UntrustedJson, ParsedValuesAreTheUsualOnesWithKeyOrderKept) {
  const std::string text = R"({"z":1,"a":[true,null,"s",1.5,-2],"m":{"y":{},"b":[]}})";
  UntrustedJson result = parse_untrusted_json(text);
  ASSERT_EQ(result.outcome, Outcome::parsed);
  EXPECT_EQ(result.value, Json::parse(text));
  // The dump keeps "z" before "a", so objects keep their keys in the order the text gave them.
  EXPECT_EQ(result.value.dump(), R"({"z":1,"a":[true,null,"s",1.5,-2],"m":{"y":{},"b":[]}})");
}

TEST(UntrustedJson, RepeatedKeysKeepTheirFirstPlaceAndTakeTheLastValue) {
  // Small objects and ones past the size where keys are looked up in an index, nested too.
  for (int keys : {3, 40, 5000}) {
    SCOPED_TRACE(keys);
    std::string text = "{";
    for (int i = 0; i < keys; ++i) text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    // Only "inner" is a new key, so the object holds keys + 1 members. The repeated k0 and k1 stay
    // in first and second place but take null and "again", and inner's repeated "a" stays first
    // with the value 3.
    text += R"("k1":"again","inner":{"a":1,"b":[{"c":2}],"a":3},"k0":null})";
    UntrustedJson parsed = parse_untrusted_json(text);
    ASSERT_EQ(parsed.outcome, UntrustedJson::Outcome::parsed);
    const Json& v = parsed.value;
    ASSERT_EQ(v.size(), static_cast<std::size_t>(keys) + 1);
    auto it = v.begin();
    EXPECT_EQ(it.key(), "k0");
    EXPECT_EQ(it.value(), nullptr);
    EXPECT_EQ((++it).key(), "k1");
    EXPECT_EQ(it.value(), "again");
    EXPECT_EQ(v["k2"], 2);
    EXPECT_EQ(v.back(), Json::parse(R"({"a":3,"b":[{"c":2}]})"));
    EXPECT_EQ(v["inner"].begin().key(), "a");
  }
}

TEST(UntrustedJson, TheMessageNamesTheLimit) { EXPECT_EQ(too_deep_message(), "JSON nested deeper than 512 levels"); }

}  // namespace
