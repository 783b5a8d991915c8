// The parsed fields, default ports, the URLs the HTTP command meets, and input Node cannot
// express (invalid UTF-8, embedded NUL).
#include <gtest/gtest.h>

#include <string>

#include "url/url.h"

namespace {

using ostrelan::url::parse;

TEST(UrlFields, FullUrlIsSplitAndNormalised) {
  const auto url = parse("HTTPS://us%65r:p@ss@Example.COM:8443/a/./b/../c?x=1 2#frag ment");
  ASSERT_TRUE(url.has_value());
  EXPECT_EQ(url->scheme, "https");
  EXPECT_EQ(url->username, "us%65r");
  EXPECT_EQ(url->password, "p%40ss");
  EXPECT_EQ(url->host, "example.com");
  EXPECT_EQ(url->port, 8443);
  EXPECT_EQ(url->path, "/a/c");
  EXPECT_EQ(url->query, "x=1%202");
  EXPECT_EQ(url->fragment, "frag%20ment");
  EXPECT_TRUE(url->is_special());
  EXPECT_EQ(url->href(), "https://us%65r:p%40ss@example.com:8443/a/c?x=1%202#frag%20ment");
}

TEST(UrlFields, WithoutCredentialsKeepsEverythingElse) {
  const std::pair<std::string, std::string> cases[] = {
      {"https://user:secret@example.com:8443/a?q#f", "https://example.com:8443/a?q#f"},
      {"http://user@h/", "http://h/"},
      {"http://:secret@h/", "http://h/"},
      {"http://h/", "http://h/"},
  };
  for (const auto& [input, shown] : cases) {
    const auto url = parse(input);
    ASSERT_TRUE(url.has_value()) << input;
    EXPECT_EQ(url->without_credentials().href(), shown);
    EXPECT_EQ(url->href(), input) << "the original keeps its credentials";
  }
}

TEST(UrlFields, EmptyQueryAndFragmentDifferFromAbsentOnes) {
  const auto with = parse("http://h/?#");
  const auto without = parse("http://h/");
  ASSERT_TRUE(with && without);
  EXPECT_EQ(with->query, "");
  EXPECT_EQ(with->fragment, "");
  EXPECT_FALSE(without->query.has_value());
  EXPECT_FALSE(without->fragment.has_value());
}

TEST(UrlFields, DefaultPortsAreDroppedAndReportedByPortOrDefault) {
  struct Row {
    const char* input;
    std::optional<std::uint16_t> port;
    std::uint16_t port_or_default;
  };
  const Row rows[] = {
      {"http://h:80/", std::nullopt, 80}, {"http://h/", std::nullopt, 80}, {"https://h:443/", std::nullopt, 443},
      {"https://h:80/", 80, 80},          {"ws://h/", std::nullopt, 80},   {"wss://h/", std::nullopt, 443},
      {"ftp://h/", std::nullopt, 21},     {"file:///x", std::nullopt, 0},  {"sc://h:80/", 80, 80},
      {"sc://h/", std::nullopt, 0},       {"http://h:8080/", 8080, 8080},  {"http://h:0/", 0, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.input);
    const auto url = parse(row.input);
    ASSERT_TRUE(url.has_value());
    EXPECT_EQ(url->port, row.port);
    EXPECT_EQ(url->port_or_default(), row.port_or_default);
  }
}

TEST(UrlForHttpCommand, SchemelessAndNonHttpInputs) {
  // A host and port without a scheme read as scheme "localhost" with an opaque path.
  const auto host_port = parse("localhost:8080");
  ASSERT_TRUE(host_port.has_value());
  EXPECT_EQ(host_port->scheme, "localhost");
  EXPECT_FALSE(host_port->host.has_value());
  EXPECT_FALSE(host_port->is_special());
  EXPECT_EQ(host_port->href(), "localhost:8080");

  EXPECT_FALSE(parse("example.com").has_value());
  EXPECT_FALSE(parse("").has_value());

  const auto ftp = parse("ftp://x");
  ASSERT_TRUE(ftp.has_value());
  EXPECT_EQ(ftp->href(), "ftp://x/");

  const auto empty_path = parse("http://127.0.0.1:1");
  ASSERT_TRUE(empty_path.has_value());
  EXPECT_EQ(empty_path->href(), "http://127.0.0.1:1/");
}

TEST(UrlForHttpCommand, RedirectTargetsResolveAgainstTheRequestUrl) {
  const auto base = parse("http://127.0.0.1:8080/redirect/3?x=1");
  ASSERT_TRUE(base.has_value());
  const struct {
    const char* location;
    const char* href;
  } rows[] = {
      {"/redirect/2", "http://127.0.0.1:8080/redirect/2"},  {"2", "http://127.0.0.1:8080/redirect/2"},
      {"../final?y=2", "http://127.0.0.1:8080/final?y=2"},  {"//[::1]:9/x", "http://[::1]:9/x"},
      {"https://example.com", "https://example.com/"},      {"ftp://files.example/a", "ftp://files.example/a"},
      {"#top", "http://127.0.0.1:8080/redirect/3?x=1#top"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.location);
    const auto url = parse(row.location, &*base);
    ASSERT_TRUE(url.has_value());
    EXPECT_EQ(url->href(), row.href);
  }
  const auto opaque_base = parse("mailto:x");
  ASSERT_TRUE(opaque_base.has_value());
  EXPECT_FALSE(parse("relative", &*opaque_base).has_value());
}

// Node 20's URL differs here; these follow the URL Standard.
TEST(UrlStandard, WhereNodeDiffers) {
  // A base with an opaque path takes only a fragment-only reference.
  const auto opaque = parse("sc:op");
  ASSERT_TRUE(opaque.has_value());
  EXPECT_FALSE(parse("///#", &*opaque).has_value());
  EXPECT_FALSE(parse("x#y", &*opaque).has_value());
  // Only a two-code-point segment is a drive letter, so ".." removes "c:x".
  const auto file = parse("file:///c:x/../y");
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(file->href(), "file:///y");
}

TEST(UrlBytes, InvalidUtf8BecomesReplacementCharacters) {
  const struct {
    std::string input;
    std::optional<std::string> href;
  } rows[] = {
      {"http://a/\xff", "http://a/%EF%BF%BD"},
      {"http://a/?\xc3", "http://a/?%EF%BF%BD"},
      {"sc:\xe2\x82", "sc:%EF%BF%BD"},
      {"http://a/#\xed\xa0\x80", "http://a/#%EF%BF%BD%EF%BF%BD%EF%BF%BD"},  // an encoded surrogate
      {"http://a/\xc3\xa9", "http://a/%C3%A9"},
      {"http://\xff/", std::nullopt},  // U+FFFD is not allowed in a domain
      {"http://%ff/", std::nullopt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.input);
    const auto url = parse(row.input);
    ASSERT_EQ(url.has_value(), row.href.has_value());
    if (url) {
      EXPECT_EQ(url->href(), *row.href);
    }
  }
}

TEST(UrlBytes, EmbeddedNulIsPartOfTheInput) {
  using namespace std::string_literals;
  const auto path = parse("http://a/b\0c"s);
  ASSERT_TRUE(path.has_value());
  EXPECT_EQ(path->href(), "http://a/b%00c");
  EXPECT_FALSE(parse("http://a\0b/"s).has_value());
  const auto trimmed = parse("\0http://a/\0"s);
  ASSERT_TRUE(trimmed.has_value());
  EXPECT_EQ(trimmed->href(), "http://a/");
}

}  // namespace
