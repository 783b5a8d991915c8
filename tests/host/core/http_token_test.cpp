// The HTTP token: methods, header names and media type parts must be one.
#include <gtest/gtest.h>

#include "core/http_token.h"

namespace ostrelan {
namespace {

TEST(HttpToken, AcceptsExactlyTchars) {
  const std::pair<std::string_view, bool> cases[] = {
      {"GET", true},
      {"X-Custom_Header.1", true},
      {"!#$%&'*+-.^_`|~", true},
      {"", false},
      {"two words", false},
      {"a:b", false},
      {"quote\"", false},
      {"(comment)", false},
      {"tab\t", false},
      {"caf\xC3\xA9", false},
      {"del\x7F", false},
      {"{}", false},
  };
  for (const auto& [text, token] : cases) EXPECT_EQ(is_token(text), token) << text;
}

}  // namespace
}  // namespace ostrelan
