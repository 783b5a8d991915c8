// Argument extraction: the exact texts a page sees for missing and ill-typed arguments.
#include <gtest/gtest.h>

#include "core/args.h"

using ostrelan::Args;
using ostrelan::ArgumentError;
using ostrelan::Json;

namespace {

// Runs the read and returns the ArgumentError message, or "<no error>" if nothing was thrown; any
// other exception escapes and fails the test.
std::string error_of(const std::function<void()>& read) {
  try {
    read();
  } catch (const ArgumentError& e) {
    return e.what();
  }
  return "<no error>";
}

// Every message has the form "invalid args `key` for command `cmd`: " followed by the reason.
TEST(ArgumentErrors, MissingRequiredKeyNamesKeyAndCommand) {
  Json args = {{"method", "GET"}};
  EXPECT_EQ(error_of([&] { Args(args, "make_http_request").required_string("url"); }),
            "invalid args `url` for command `make_http_request`: command make_http_request missing required key url");
  // A payload that is not an object reads as having no keys at all.
  EXPECT_EQ(error_of([&] { Args(Json::array({1}), "load").required_string("db"); }),
            "invalid args `db` for command `load`: command load missing required key db");
}

// kind picks which Args reader the loop below calls on the "value" key.
struct TypeCase {
  const char* json;
  const char* kind;  // which reader
  const char* reason;
};

TEST(ArgumentErrors, WrongTypeUsesTheJsonReadersMessage) {
  const TypeCase cases[] = {
      {R"(5)", "string", "invalid type: integer `5`, expected a string"},
      {R"(-7)", "string", "invalid type: integer `-7`, expected a string"},
      {R"(null)", "string", "invalid type: null, expected a string"},
      {R"(true)", "string", "invalid type: boolean `true`, expected a string"},
      {R"(1.5)", "string", "invalid type: floating point `1.5`, expected a string"},
      {R"(2.0)", "string", "invalid type: floating point `2.0`, expected a string"},
      {R"({"a":1})", "string", "invalid type: map, expected a string"},
      {R"([1])", "string", "invalid type: sequence, expected a string"},
      {R"("x")", "map", "invalid type: string \"x\", expected a map"},
      {R"("a\"b\n")", "map", "invalid type: string \"a\\\"b\\n\", expected a map"},
      {R"({})", "sequence", "invalid type: map, expected a sequence"},
      {R"(null)", "sequence", "invalid type: null, expected a sequence"},
      {R"({"k": 5})", "string_map", "invalid type: integer `5`, expected a string"},
      {R"(false)", "optional_string", "invalid type: boolean `false`, expected a string"},
  };
  for (const auto& c : cases) {
    // Each literal is parsed and placed under the key "value" of an object, so the reader sees it
    // as an argument.
    Json args = {{"value", Json::parse(c.json)}};
    Args reader(args, "cmd");
    std::string kind = c.kind;
    std::string got = error_of([&] {
      if (kind == "string")
        reader.required_string("value");
      else if (kind == "map")
        reader.required_object("value");
      else if (kind == "sequence")
        reader.required_array("value");
      else if (kind == "string_map")
        reader.required_string_map("value");
      else
        reader.optional_string("value");
    });
    // The failure message shows the literal and the reader, so the failing case is named.
    EXPECT_EQ(got, std::string("invalid args `value` for command `cmd`: ") + c.reason) << c.json << " as " << kind;
  }
}

// optional_string gives nothing both for null and for an absent key, and required_array accepts
// elements of mixed types.
TEST(ArgumentErrors, AcceptedShapes) {
  Json args = Json::parse(R"({"s": "x", "o": {"a": "b"}, "n": null, "arr": [1, "2"]})");
  Args reader(args, "cmd");
  EXPECT_EQ(reader.required_string("s"), "x");
  EXPECT_EQ(reader.required_string_map("o")["a"], "b");
  EXPECT_FALSE(reader.optional_string("n").has_value());
  EXPECT_FALSE(reader.optional_string("absent").has_value());
  EXPECT_EQ(reader.required_array("arr").size(), 2u);
}

}  // namespace
