// The pure parts of make_http_request: method rule, reason phrases, header rules, proxy choice,
// credentials and what a redirect keeps.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "http/basic_auth.h"
#include "http/encoding/body_decoder.h"
#include "http/header_rules.h"
#include "http/method.h"
#include "http/proxy_env.h"
#include "http/redirect.h"
#include "http/response_record.h"
#include "http/status_text.h"

namespace ostrelan::http {
namespace {

TEST(Method, UpperCasedThenCheckedAsAToken) {
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"get", "GET"},
      {"Options", "OPTIONS"},
      {"connect", "CONNECT"},
      {"trace", "TRACE"},
      {"purge", "PURGE"},
      {"m-search", "M-SEARCH"},
      {"x!#$%&'*+.^_`|~1", "X!#$%&'*+.^_`|~1"},
      {"stra\xc3\x9f"
       "e",
       "STRASSE"},              // ß -> SS
      {"\xc4\xb1tem", "ITEM"},  // dotless ı upper-cases to ASCII I
      {"\xc5\xbf"
       "end",
       "SEND"},  // long s upper-cases to S
      {"", std::nullopt},
      {"GET ", std::nullopt},
      {"GE\tT", std::nullopt},
      {"G\"T", std::nullopt},
      {"caf\xc3\xa9", std::nullopt},  // É is no token character
      {"(get)", std::nullopt},
      {"a/b", std::nullopt},
      {"\x7f", std::nullopt},
      {"\xff\xfe", std::nullopt},  // not UTF-8 at all
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(normalize_method(in), out) << in;
}

TEST(StatusText, FixedWordingAndGaps) {
  const std::map<unsigned, std::string> cases = {
      {100, "Continue"},
      {103, "Early Hints"},
      {203, "Non Authoritative Information"},
      {226, "IM Used"},
      {308, "Permanent Redirect"},
      {413, "Payload Too Large"},
      {418, "I'm a teapot"},
      {422, "Unprocessable Entity"},
      {511, "Network Authentication Required"},
      {0, ""},
      {199, ""},
      {299, ""},
      {306, ""},
      {420, ""},
      {509, ""},
      {999, ""},
  };
  for (const auto& [code, text] : cases) EXPECT_EQ(status_text(code), text) << code;
}

TEST(HeaderRules, RequestNamesValuesAndShownResponseValues) {
  EXPECT_TRUE(is_valid_header_name("X-Custom_1"));
  for (const char* bad : {"", "a b", "a:b", "a\r", "na\xc3\xafve", "(x)"})
    EXPECT_FALSE(is_valid_header_name(bad)) << bad;
  EXPECT_TRUE(is_valid_header_value("tab\there, na\xc3\xafve, ~"));
  for (std::string bad : {std::string("a\nb"), std::string("a\rb"), std::string("\x7f"), std::string("\0", 1)})
    EXPECT_FALSE(is_valid_header_value(bad));

  EXPECT_EQ(visible_header_value("plain\tvalue ~"), "plain\tvalue ~");
  EXPECT_EQ(visible_header_value("na\xc3\xafve"), "");
  EXPECT_EQ(visible_header_value("bell\x07"), "");

  HeaderList received = {{"Set-Cookie", "a=1"}, {"X-Odd", "\xe9"}, {"set-cookie", "b=2"}, {"ETag", "\"x\""}};
  EXPECT_EQ(response_headers(received), (Json{{"set-cookie", "b=2"}, {"x-odd", ""}, {"etag", "\"x\""}}));
}

TEST(BodyText, HandingOverUtf8MatchesDecoding) {
  const std::vector<std::string> bodies = {
      "", "plain ascii", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", std::string("nul\0inside", 11),
      "\xef\xbb\xbf"
      "bom",
      "\xff\xfe"
      "A\0",
      "\xed\xa0\x80",  // surrogate
      "\xc0\x80", "\xf4\x90\x80\x80", "\xe2\x82", "\x80", "\xe9t\xe9",
      // past the eight-byte ASCII runs: a character across a word boundary, a bad one after a run
      "0123456\xc3\xa9xyz", "0123456789abcdef\xc3\xa9", "01234567\xed\xa0\x80", "01234567abcdefgh\xc3"};
  const std::vector<std::optional<std::string>> types = {std::nullopt,
                                                         "text/plain",
                                                         "text/plain; charset=utf-8",
                                                         "text/plain; charset=latin1",
                                                         "text/html; charset=utf-16le",
                                                         "text/plain; charset=no-such",
                                                         "text/plain; charset=\"UTF-8\"",
                                                         "na\xc3\xafve"};
  for (const auto& body : bodies) {
    for (const auto& type : types) {
      std::optional<std::string_view> t = type ? std::optional<std::string_view>(*type) : std::nullopt;
      EXPECT_EQ(body_text(std::string(body), t), encoding::decode_body(body, t)) << body << " / " << type.value_or("-");
    }
  }
}

TEST(ProxyChoice, EnvironmentRules) {
  struct Case {
    std::string scheme;
    std::map<std::string, std::string> env;
    std::string proxy, no_proxy;
  };
  const std::vector<Case> cases = {
      {"http", {}, "", ""},
      {"http", {{"HTTP_PROXY", "http://up:1"}, {"http_proxy", "http://low:1"}}, "http://up:1", ""},
      {"http", {{"HTTP_PROXY", ""}, {"http_proxy", "http://low:1"}}, "http://low:1", ""},
      {"http", {{"HTTPS_PROXY", "http://s:1"}}, "", ""},
      {"https", {{"HTTPS_PROXY", "http://s:1"}, {"ALL_PROXY", "http://all:1"}}, "http://s:1", ""},
      {"https", {{"HTTP_PROXY", "http://h:1"}}, "", ""},
      {"https", {{"all_proxy", "socks5://all:1"}}, "socks5://all:1", ""},
      {"http", {{"HTTP_PROXY", "http://h:1"}, {"REQUEST_METHOD", "POST"}}, "", ""},
      {"http",
       {{"HTTP_PROXY", "http://h:1"}, {"ALL_PROXY", "http://all:1"}, {"REQUEST_METHOD", ""}},
       "http://all:1",
       ""},
      {"https", {{"HTTPS_PROXY", "http://s:1"}, {"REQUEST_METHOD", "GET"}}, "http://s:1", ""},
      {"http", {{"NO_PROXY", "a.example,b"}, {"no_proxy", "c"}}, "", "a.example,b"},
      {"http", {{"no_proxy", "c"}}, "", "c"},
  };
  for (const auto& c : cases) {
    EnvLookup env = [&](const char* name) -> std::optional<std::string> {
      auto it = c.env.find(name);
      return it == c.env.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    ProxyChoice got = choose_proxy(c.scheme, env);
    std::string trace = c.scheme;
    for (const auto& [k, v] : c.env) trace += " " + k + "=" + v;
    EXPECT_EQ(got.proxy, c.proxy) << trace;
    EXPECT_EQ(got.no_proxy, c.no_proxy) << trace;
  }
}

TEST(Credentials, PercentDecodedIntoBasic) {
  struct Case {
    std::string url;
    std::optional<std::string> header;
  };
  const std::vector<Case> cases = {
      {"http://example.com/", std::nullopt},
      {"http://user:pass@example.com/", "Basic dXNlcjpwYXNz"},
      {"http://user@example.com/", "Basic dXNlcjo="},
      {"http://:pass@example.com/", "Basic OnBhc3M="},
      {"http://us%20er:p%C3%A4ss@example.com/", "Basic dXMgZXI6cMOkc3M="},
      {"http://a%40b:%zz%4@example.com/", "Basic YUBiOiV6eiU0"},
  };
  for (const auto& c : cases) {
    auto u = url::parse(c.url);
    ASSERT_TRUE(u) << c.url;
    EXPECT_EQ(basic_authorization(*u), c.header) << c.url;
  }
}

TEST(Redirect, WhatTheNextRequestKeeps) {
  auto parse = [](const char* s) { return *url::parse(s); };
  Request post{"POST",
               parse("http://a.example/x"),
               {{"Content-Type", "text/plain"},
                {"Authorization", "Basic x"},
                {"Cookie", "c=1"},
                {"Proxy-Authorization", "p"},
                {"X-Keep", "1"},
                {"Content-Location", "/x"}},
               "body",
               nullptr};

  Request to_get = follow_redirect(post, 302, parse("http://a.example/y"));
  EXPECT_EQ(to_get.method, "GET");
  EXPECT_FALSE(to_get.body);
  EXPECT_EQ(
      to_get.headers,
      (HeaderList{{"Authorization", "Basic x"}, {"Cookie", "c=1"}, {"Proxy-Authorization", "p"}, {"X-Keep", "1"}}));

  Request kept = follow_redirect(post, 307, parse("http://a.example:80/z"));  // same origin: default port
  EXPECT_EQ(kept.method, "POST");
  EXPECT_EQ(kept.body, "body");
  EXPECT_EQ(kept.headers, post.headers);

  for (const char* elsewhere : {"http://b.example/", "https://a.example/", "http://a.example:8080/"}) {
    Request moved = follow_redirect(post, 308, parse(elsewhere));
    EXPECT_EQ(moved.headers, (HeaderList{{"Content-Type", "text/plain"}, {"X-Keep", "1"}, {"Content-Location", "/x"}}))
        << elsewhere;
  }

  // A target with its own credentials does not bring them along.
  Request creds = follow_redirect(post, 307, parse("http://eve:pw@a.example/"));
  EXPECT_EQ(creds.url.username, "");
  EXPECT_EQ(creds.url.password, "");

  EXPECT_EQ(redirect_target("/next?q=1", post.url)->href(), "http://a.example/next?q=1");
  EXPECT_FALSE(redirect_target("http://[::1", post.url));
  EXPECT_FALSE(redirect_target("/\xff", post.url));  // not UTF-8
}

}  // namespace
}  // namespace ostrelan::http
