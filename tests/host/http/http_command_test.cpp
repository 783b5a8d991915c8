// make_http_request against real loopback servers: what goes out on the wire, what comes back,
// redirects, body decoding, malformed responses and the error texts.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "call_command.h"
#include "server_process.h"

namespace ostrelan::testing {
namespace {

void clear_proxy_environment() {
  for (const char* name : {"ALL_PROXY", "all_proxy", "HTTP_PROXY", "http_proxy", "HTTPS_PROXY", "https_proxy",
                           "NO_PROXY", "no_proxy", "REQUEST_METHOD"})
    unsetenv(name);
}

// A port on which nothing listens: bound once, then closed again.
int unused_port() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  close(fd);
  return ntohs(addr.sin_port);
}

// The raw request lines /echo saw, as [name, value] pairs.
std::vector<std::pair<std::string, std::string>> sent_headers(const Json& echo) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& h : echo.at("headers")) out.emplace_back(h[0].get<std::string>(), h[1].get<std::string>());
  return out;
}

bool sent_header_named(const Json& echo, const std::string& lower_name) {
  for (const auto& [name, value] : sent_headers(echo)) {
    std::string n = name;
    for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (n == lower_name) return true;
  }
  return false;
}

std::string sent_header(const Json& echo, const std::string& name) {
  for (const auto& [n, v] : sent_headers(echo))
    if (n == name) return v;
  return "<absent>";
}

class HttpCommand : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    clear_proxy_environment();
    server_ = new ServerProcess();
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override { clear_proxy_environment(); }

  static std::string url(const std::string& path) { return server_->plain(path); }
  static std::string host_port() { return "127.0.0.1:" + std::to_string(server_->port("plain")); }

  // A successful call's record; fails the test on an error answer.
  static Json ok(const Json& args) {
    Answer a = call(args);
    EXPECT_TRUE(a.ok) << args.dump() << " -> " << a.value.dump();
    return a.ok ? a.value : Json::object();
  }
  // What /echo?id=<id> last received.
  static Json last_echo(const std::string& id) {
    return Json::parse(ok(request("GET", url("/last?id=" + id))).at("body").get<std::string>());
  }
  static int times_seen(const std::string& id) {
    return std::stoi(ok(request("GET", url("/seen?id=" + id))).at("body").get<std::string>());
  }

  static ServerProcess* server_;
};
ServerProcess* HttpCommand::server_ = nullptr;

TEST_F(HttpCommand, RecordHasTheFiveFieldsInOrder) {
  Json r = ok(request("GET", url("/status/201")));
  std::vector<std::string> keys;
  for (const auto& [k, v] : r.items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"status", "status_text", "headers", "body", "time_ms"}));
  EXPECT_TRUE(r["status"].is_number_unsigned());
  EXPECT_TRUE(r["time_ms"].is_number_unsigned());
}

TEST_F(HttpCommand, StatusCodesAndReasonPhrases) {
  struct Case {
    std::string method, path;
    unsigned status;
    std::string text, body;
  };
  const std::vector<Case> cases = {
      {"GET", "/status/200", 200, "OK", "status 200"},
      {"get", "/status/203", 203, "Non Authoritative Information", "status 203"},
      {"GET", "/status/204", 204, "No Content", ""},
      {"GET", "/status/299", 299, "", "status 299"},
      {"GET", "/status/404", 404, "Not Found", "status 404"},
      {"GET", "/status/413", 413, "Payload Too Large", "status 413"},
      {"GET", "/status/422", 422, "Unprocessable Entity", "status 422"},
      {"DELETE", "/status/500", 500, "Internal Server Error", "status 500"},
      {"GET", "/status/599", 599, "", "status 599"},
      {"head", "/status/200", 200, "OK", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method + " " + c.path);
    Json r = ok(request(c.method, url(c.path)));
    EXPECT_EQ(r.value("status", 0u), c.status);
    EXPECT_EQ(r.value("status_text", "?"), c.text);
    EXPECT_EQ(r.value("body", "?"), c.body);
  }
  // HEAD still gets the head: the length of the body it did not receive.
  EXPECT_EQ(ok(request("HEAD", url("/status/200")))["headers"].value("content-length", ""), "10");
}

TEST_F(HttpCommand, WhatGoesOutOnTheWire) {
  // Defaults: Accept */*, written as curl writes it, and nothing else of the client's own.
  Json plain = Json::parse(ok(request("GET", url("/echo"))).at("body").get<std::string>());
  EXPECT_EQ(plain["method"], "GET");
  EXPECT_EQ(plain["target"], "/echo");
  EXPECT_EQ(sent_header(plain, "Accept"), "*/*");
  for (const char* absent : {"user-agent", "accept-encoding", "cookie", "expect", "content-type", "content-length",
                             "transfer-encoding", "authorization"})
    EXPECT_FALSE(sent_header_named(plain, absent)) << absent;

  // The caller's headers in order, repeats kept, their accept instead of the default.
  Json headers = {{"X-One", "1"}, {"Accept", "text/plain"}, {"x-one", "2"}, {"X-Empty", ""}, {"X-Utf8", "naïve"}};
  Json echo = Json::parse(ok(request("POST", url("/echo"), headers, "")).at("body").get<std::string>());
  std::vector<std::string> names;
  for (const auto& [n, v] : sent_headers(echo))
    if (n.starts_with("X-") || n.starts_with("x-") || n == "Accept" || n == "accept") names.push_back(n + "=" + v);
  // The server reads header bytes as Latin-1, so "naïve" shows as its two UTF-8 bytes.
  EXPECT_EQ(names, (std::vector<std::string>{"X-One=1", "Accept=text/plain", "x-one=2", "X-Empty=", "X-Utf8=naÃ¯ve"}));
  EXPECT_EQ(sent_header(echo, "Content-Length"), "0");  // "" is a zero-length body
  EXPECT_EQ(echo["body_length"], 0);
  EXPECT_FALSE(sent_header_named(echo, "content-type"));
}

TEST_F(HttpCommand, BodiesGoOutWithAnyMethod) {
  struct Case {
    std::string method;
    Json body;
    std::string sent_method, content_length;
    int length;
  };
  const std::string big(2 * 1024 * 1024, 'x');  // large enough that libcurl would ask for 100-continue
  const std::vector<Case> cases = {
      {"POST", nullptr, "POST", "<absent>", 0},
      {"POST", "", "POST", "0", 0},
      {"GET", "abc", "GET", "3", 3},
      {"HEAD", "abc", "HEAD", "3", 3},
      {"put", big, "PUT", std::to_string(big.size()), static_cast<int>(big.size())},
      {"purge", "p", "PURGE", "1", 1},
      {"ma\xc3\x9f", nullptr, "MASS", "<absent>", 0},    // "maß": full upper-casing makes "MASS"
      {"\xef\xac\x81x", nullptr, "FIX", "<absent>", 0},  // the "fi" ligature upper-cases to "FI"
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    std::string id = "body" + std::to_string(n++);
    Answer a = call(request(c.method, url("/echo?id=" + id), Json::object(), c.body));
    ASSERT_TRUE(a.ok) << a.value.dump();
    Json echo = last_echo(id);
    EXPECT_EQ(echo["method"], c.sent_method);
    EXPECT_EQ(sent_header(echo, "Content-Length"), c.content_length);
    EXPECT_EQ(echo["body_length"], c.length);
    EXPECT_FALSE(sent_header_named(echo, "expect"));
    EXPECT_FALSE(sent_header_named(echo, "content-type"));
    EXPECT_FALSE(sent_header_named(echo, "transfer-encoding"));
  }
}

TEST_F(HttpCommand, TheBodysLengthFramesTheRequest) {
  struct Case {
    std::string name, value;
    Json body;
    std::string error;  // "" when the call goes out
  };
  const std::string smuggled = "GET /echo?id=smuggled HTTP/1.1\r\nHost: x\r\n\r\n";
  const std::vector<Case> cases = {
      {"Content-Length", "3", "abc", ""},
      {"content-length", " 3 ", "abc", ""},
      {"Content-Length", "0", nullptr, ""},
      {"Content-Length", "4", "abc", "the Content-Length header (4) does not match the body's length (3 bytes)"},
      {"CONTENT-LENGTH", "0", "abc", "the Content-Length header (0) does not match the body's length (3 bytes)"},
      {"Content-Length", "5", nullptr, "the Content-Length header (5) does not match the body's length (0 bytes)"},
      {"Content-Length", "3, 3", "abc", "the Content-Length header (3, 3) does not match the body's length (3 bytes)"},
      // The request a server would read out of the body, were the caller's length believed.
      {"Content-Length", "0", smuggled,
       "the Content-Length header (0) does not match the body's length (" + std::to_string(smuggled.size()) +
           " bytes)"},
      {"Transfer-Encoding", "chunked", "abc",
       "a Transfer-Encoding header cannot be sent: the body's length decides how it is framed"},
      {"transfer-encoding", "identity", nullptr,
       "a Transfer-Encoding header cannot be sent: the body's length decides how it is framed"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + ": " + c.value);
    std::string id = "framing" + std::to_string(n++);
    Answer a = call(request("POST", url("/echo?id=" + id), {{c.name, c.value}}, c.body));
    if (!c.error.empty()) {
      ASSERT_FALSE(a.ok);
      EXPECT_EQ(a.error(), c.error);
      EXPECT_EQ(times_seen(id), 0) << "nothing went out";
      continue;
    }
    ASSERT_TRUE(a.ok) << a.value.dump();
    Json echo = last_echo(id);
    EXPECT_EQ(echo["body_length"], c.body.is_string() ? c.body.get<std::string>().size() : 0);
  }
  EXPECT_EQ(times_seen("smuggled"), 0);
}

TEST_F(HttpCommand, HeadersUpToTheLimitGoOutAndMoreAreRefused) {
  auto headers = [](int count) {
    Json h = Json::object();
    // Appended to the vector under the ordered map: its operator[] searches every key first.
    auto& members = static_cast<Json::object_t::Container&>(h.get_ref<Json::object_t&>());
    for (int i = 0; i < count; ++i) members.emplace_back("x-h" + std::to_string(i), "v");
    return h;
  };
  Answer many = call(request("GET", url("/echo?id=many"), headers(10000)));
  ASSERT_TRUE(many.ok) << many.value.dump().substr(0, 200);
  EXPECT_EQ(sent_header(last_echo("many"), "x-h9999"), "v");

  for (int count : {10001, 100000}) {
    Answer a = call(request("GET", url("/echo?id=toomany"), headers(count)));
    ASSERT_FALSE(a.ok);
    EXPECT_EQ(a.error(), "too many request headers: " + std::to_string(count) + " (at most 10000)");
  }
  EXPECT_EQ(times_seen("toomany"), 0);
}

TEST_F(HttpCommand, InvalidMethodSendsNothing) {
  const std::vector<std::string> methods = {"",      "GET X", "G\xc3\x89T" /* GÉT */, "get\n",
                                            "(get)", "GET/1", "\xef\xbc\xa7"};
  int n = 0;
  for (const auto& m : methods) {
    SCOPED_TRACE(m);
    std::string id = "badmethod" + std::to_string(n++);
    Answer a = call(request(m, url("/echo?id=" + id)));
    ASSERT_FALSE(a.ok);
    EXPECT_EQ(a.error(), "invalid HTTP method");
    EXPECT_EQ(times_seen(id), 0);
  }
}

TEST_F(HttpCommand, BuilderErrors) {
  struct Case {
    std::string url;
    Json headers;
    std::string error;
  };
  const std::string good = url("/echo?id=builder");
  const std::vector<Case> cases = {
      {"localhost", Json::object(), "builder error"},
      {"", Json::object(), "builder error"},
      {"http://exa mple.com/", Json::object(), "builder error"},
      {"localhost:3000", Json::object(), "builder error for url (localhost:3000)"},
      {"mailto:someone@example.com", Json::object(), "builder error for url (mailto:someone@example.com)"},
      {"ftp://example.com", Json::object(), "builder error for url (ftp://example.com/)"},
      {"ftp://user:secret@example.com/f", Json::object(), "builder error for url (ftp://example.com/f)"},
      {good, {{"Bad Name", "x"}}, "builder error"},
      {good, {{"", "x"}}, "builder error"},
      {good, {{"X-Ok", "a"}, {"X-Bad", "line\nbreak"}}, "builder error"},
      {good, {{"X-Bad", "del\x7f"}}, "builder error"},
      {good, {{"X-Bad", std::string("nul\0", 4)}}, "builder error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url + " " + c.headers.dump());
    Answer a = call(request("GET", c.url, c.headers));
    ASSERT_FALSE(a.ok);
    EXPECT_EQ(a.error(), c.error);
  }
  EXPECT_EQ(times_seen("builder"), 0);
}

TEST_F(HttpCommand, RefusedConnectionNamesTheUrlWithoutCredentials) {
  int port = unused_port();
  std::string expected =
      "error sending request for url (http://127.0.0.1:" + std::to_string(port) + "/): connection refused";
  for (const std::string& u :
       {"http://127.0.0.1:" + std::to_string(port), "http://alice:s3cret@127.0.0.1:" + std::to_string(port)}) {
    Answer a = call(request("GET", u));
    ASSERT_FALSE(a.ok);
    EXPECT_EQ(a.error(), expected);
    EXPECT_EQ(a.error().find("s3cret"), std::string::npos);
  }
}

TEST_F(HttpCommand, RedirectChains) {
  Json ten = ok(request("GET", url("/redirect/10")));
  EXPECT_EQ(ten["status"], 200);
  EXPECT_EQ(ten["body"], "done");
  EXPECT_EQ(ten["headers"].value("x-final", ""), "yes");

  struct Case {
    std::string path, error;
  };
  const std::vector<Case> failures = {
      {"/redirect/11", "error following redirect for url (" + url("/redirect/1") + ")"},
      {"/loop", "error following redirect for url (" + url("/loop") + ")"},
      {"/to?code=302&location=ftp%3A%2F%2Ffiles.example%2Fx", "builder error for url (ftp://files.example/x)"},
      {"/to?code=301&location=file%3A%2F%2F%2Fetc%2Fpasswd", "builder error for url (file:///etc/passwd)"},
  };
  for (const auto& c : failures) {
    SCOPED_TRACE(c.path);
    Answer a = call(request("GET", url(c.path)));
    ASSERT_FALSE(a.ok);
    EXPECT_EQ(a.error(), c.error);
  }

  // A Location that does not parse is not followed: the redirect response itself comes back.
  Json unfollowed = ok(request("GET", url("/to?code=302&location=http%3A%2F%2F%5B%3A%3A1")));
  EXPECT_EQ(unfollowed["status"], 302);
  EXPECT_EQ(unfollowed["body"], "go");
}

TEST_F(HttpCommand, RedirectsChangeMethodAndBodyByStatus) {
  struct Case {
    unsigned code;
    std::string method, sent_method;
    bool body_kept;
  };
  const std::vector<Case> cases = {
      {301, "POST", "GET", false}, {302, "POST", "GET", false},   {303, "POST", "GET", false},
      {303, "PUT", "GET", false},  {303, "HEAD", "HEAD", true},   {302, "PUT", "PUT", true},
      {307, "POST", "POST", true}, {308, "PATCH", "PATCH", true},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " after " + c.method);
    std::string id = "redir" + std::to_string(n++);
    std::string path = "/to?code=" + std::to_string(c.code) + "&location=%2Fecho%3Fid%3D" + id;
    Json headers = {{"Content-Type", "text/plain"}, {"Content-Language", "en"}, {"X-Keep", "1"}};
    Answer a = call(request(c.method, url(path), headers, "payload"));
    ASSERT_TRUE(a.ok) << a.value.dump();
    Json echo = last_echo(id);
    EXPECT_EQ(echo["method"], c.sent_method);
    EXPECT_EQ(echo["body_length"], c.body_kept ? 7 : 0);
    EXPECT_EQ(sent_header_named(echo, "content-type"), c.body_kept);
    EXPECT_EQ(sent_header_named(echo, "content-language"), c.body_kept);
    EXPECT_EQ(sent_header(echo, "X-Keep"), "1");
  }
}

TEST_F(HttpCommand, CredentialsGoAsBasicAndOnlyToTheSameOrigin) {
  std::string port = std::to_string(server_->port("plain"));
  // alice@home : pa:ss, percent-encoded in the URL.
  std::string with_credentials = "http://alice%40home:pa%3Ass@127.0.0.1:" + port;
  ok(request("GET", with_credentials + "/echo?id=cred1"));
  EXPECT_EQ(sent_header(last_echo("cred1"), "Authorization"), "Basic YWxpY2VAaG9tZTpwYTpzcw==");

  // Same origin: kept. Another host (localhost is not 127.0.0.1): authorization and cookie dropped.
  Json cookie = {{"Cookie", "session=1"}};
  ok(request("GET", with_credentials + "/to?code=302&location=%2Fecho%3Fid%3Dcred2", cookie));
  Json same = last_echo("cred2");
  EXPECT_EQ(sent_header(same, "Authorization"), "Basic YWxpY2VAaG9tZTpwYTpzcw==");
  EXPECT_EQ(sent_header(same, "Cookie"), "session=1");

  std::string elsewhere = "http%3A%2F%2Flocalhost%3A" + port + "%2Fecho%3Fid%3Dcred3";
  ok(request("GET", with_credentials + "/to?code=307&location=" + elsewhere, cookie));
  Json other = last_echo("cred3");
  EXPECT_FALSE(sent_header_named(other, "authorization"));
  EXPECT_FALSE(sent_header_named(other, "cookie"));

  // The caller's own Authorization header is the one sent.
  ok(request("GET", with_credentials + "/echo?id=cred4", {{"Authorization", "Bearer t"}}));
  Json own = last_echo("cred4");
  std::vector<std::string> authorizations;
  for (const auto& [name, value] : sent_headers(own))
    if (name == "Authorization" || name == "authorization") authorizations.push_back(name + ": " + value);
  EXPECT_EQ(authorizations, (std::vector<std::string>{"Authorization: Bearer t"}));
}

TEST_F(HttpCommand, ResponseHeaders) {
  Json cookies = ok(request("GET", url("/cookies")))["headers"];
  EXPECT_EQ(cookies.value("set-cookie", ""), "b=2");
  EXPECT_EQ(cookies.value("x-case", ""), "kept");
  EXPECT_FALSE(cookies.contains("X-Case"));

  Json odd = ok(request("GET", url("/nonascii")))["headers"];
  ASSERT_TRUE(odd.contains("content-disposition"));
  EXPECT_EQ(odd["content-disposition"], "");
  EXPECT_EQ(odd.value("x-tab", ""), "a\tb");

  Json interim = ok(request("GET", url("/interim")));
  EXPECT_EQ(interim["status"], 200);
  EXPECT_FALSE(interim["headers"].contains("link"));  // belongs to the 103, not the answer
  EXPECT_EQ(interim["body"], "after hints");

  EXPECT_EQ(ok(request("GET", url("/folded")))["headers"].value("x-folded", ""), "first second");
}

TEST_F(HttpCommand, BodyDecoding) {
  struct Case {
    std::string type, hex, text;
  };
  const std::vector<Case> cases = {
      {"text%2Fplain%3B%20charset%3Dlatin1", "e9", "\xc3\xa9"},             // windows-1252 é
      {"text%2Fplain%3B%20charset%3Dlatin1", "80", "\xe2\x82\xac"},         // windows-1252 €
      {"text%2Fplain%3B%20charset%3Dutf-8", "fffe4100e900", "A\xc3\xa9"},   // UTF-16LE BOM wins
      {"text%2Fplain", "feff00410042", "AB"},                               // UTF-16BE BOM
      {"text%2Fplain%3B%20charset%3Dlatin1", "efbbbf41c3a9", "A\xc3\xa9"},  // UTF-8 BOM wins
      {"text%2Fplain", "41ff42",
       "A\xef\xbf\xbd"
       "B"},                                                              // invalid UTF-8
      {"text%2Fplain%3B%20charset%3Dno-such-label", "c3a9", "\xc3\xa9"},  // unknown label: UTF-8
      {"", "c3a9", "\xc3\xa9"},                                           // no Content-Type
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type + " " + c.hex);
    std::string path = "/bytes?hex=" + c.hex + (c.type.empty() ? "" : "&type=" + c.type);
    EXPECT_EQ(ok(request("GET", url(path)))["body"], c.text);
  }

  // Nothing is decompressed: the gzip bytes come back, decoded as text.
  Json gz = ok(request("GET", url("/gzip")));
  EXPECT_EQ(gz["headers"].value("content-encoding", ""), "gzip");
  EXPECT_TRUE(gz["body"].get<std::string>().starts_with("\x1f\xef\xbf\xbd\x08"));  // 1f 8b 08: magic, deflate
}

TEST_F(HttpCommand, MalformedResponsesEndInAnErrorText) {
  struct Case {
    std::string path, error;
  };
  const std::vector<Case> cases = {
      {"/truncated", "error decoding response body"},
      {"/badchunk", "error decoding response body"},
      // The sending errors go on with libcurl's reason, which names what was wrong with the reply.
      {"/close", "error sending request for url (" + url("/close") + "): Empty reply from server"},
      {"/garbage", "error sending request for url (" + url("/garbage") + "): "},
      {"/badstatus", "error sending request for url (" + url("/badstatus") + "): "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    Answer a = call(request("GET", url(c.path)));
    ASSERT_FALSE(a.ok) << a.value.dump();
    if (c.error.ends_with(": ")) {
      EXPECT_TRUE(a.error().starts_with(c.error)) << a.error();
      EXPECT_GT(a.error().size(), c.error.size()) << "no reason given";
    } else {
      EXPECT_EQ(a.error(), c.error);
    }
  }
}

TEST_F(HttpCommand, TimeCoversTheHeadNotTheBody) {
  // The body arrives 2.5 s after the head; the time must stop at the head.
  Json r = ok(request("GET", url("/slow?ms=2500")));
  EXPECT_EQ(r["body"], "late");
  EXPECT_LT(r["time_ms"].get<std::uint64_t>(), 1500u);
}

TEST_F(HttpCommand, AHungServerHoldsBackNoOtherCall) {
  auto hung = start_call(request("GET", url("/hang")));
  Json quick = ok(request("GET", url("/status/200")));
  EXPECT_EQ(quick["status"], 200);
  EXPECT_EQ(hung.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
}

TEST_F(HttpCommand, ProxiesFromTheEnvironment) {
  struct Case {
    std::vector<std::pair<const char*, std::string>> env;
    bool through_proxy;
  };
  const std::string proxy = "http://" + host_port();
  const std::vector<Case> cases = {
      {{}, false},
      {{{"HTTP_PROXY", proxy}}, true},
      {{{"http_proxy", proxy}}, true},
      {{{"ALL_PROXY", proxy}}, true},
      {{{"HTTPS_PROXY", proxy}}, false},  // only for https URLs
      {{{"HTTP_PROXY", proxy}, {"REQUEST_METHOD", "GET"}}, false},
      {{{"ALL_PROXY", proxy}, {"REQUEST_METHOD", "GET"}}, true},
      {{{"HTTP_PROXY", proxy}, {"NO_PROXY", "127.0.0.1"}}, false},
      {{{"HTTP_PROXY", proxy}, {"no_proxy", "*"}}, false},
  };
  int n = 0;
  for (const auto& c : cases) {
    clear_proxy_environment();
    std::string trace;
    for (const auto& [name, value] : c.env) {
      setenv(name, value.c_str(), 1);
      trace += std::string(name) + " ";
    }
    SCOPED_TRACE(trace);
    std::string id = "proxy" + std::to_string(n++);
    Json echo = Json::parse(ok(request("GET", url("/echo?id=" + id))).at("body").get<std::string>());
    // Through a proxy the request line carries the absolute URL.
    EXPECT_EQ(echo["target"], c.through_proxy ? url("/echo?id=" + id) : "/echo?id=" + id);
    EXPECT_FALSE(sent_header_named(echo, "proxy-connection"));
  }
  clear_proxy_environment();
}

TEST_F(HttpCommand, ArgumentErrors) {
  const std::string prefix = "invalid args `";
  struct Case {
    Json args;
    std::string error;
  };
  const std::vector<Case> cases = {
      {Json::object(),
       "invalid args `method` for command `make_http_request`: command make_http_request missing required key method"},
      {{{"method", "GET"}},
       "invalid args `url` for command `make_http_request`: command make_http_request missing required key url"},
      {{{"method", 5}, {"url", 2}},
       "invalid args `method` for command `make_http_request`: invalid type: integer `5`, expected a string"},
      {{{"method", "GET"}, {"url", nullptr}},
       "invalid args `url` for command `make_http_request`: invalid type: null, expected a string"},
      {{{"method", "GET"}, {"url", "http://x/"}, {"headers", "x"}},
       "invalid args `headers` for command `make_http_request`: invalid type: string \"x\", expected a map"},
      {{{"method", "GET"}, {"url", "http://x/"}, {"headers", Json::array()}},
       "invalid args `headers` for command `make_http_request`: invalid type: sequence, expected a map"},
      {{{"method", "GET"}, {"url", "http://x/"}, {"headers", {{"a", 1}}}},
       "invalid args `headers` for command `make_http_request`: invalid type: integer `1`, expected a string"},
      {{{"method", "GET"}, {"url", "http://x/"}, {"headers", {{"a", nullptr}}}},
       "invalid args `headers` for command `make_http_request`: invalid type: null, expected a string"},
      {{{"method", "GET"}, {"url", "http://x/"}, {"body", 5}},
       "invalid args `body` for command `make_http_request`: invalid type: integer `5`, expected a string"},
      {{{"method", "GET"}, {"url", "http://x/"}, {"body", Json::object()}},
       "invalid args `body` for command `make_http_request`: invalid type: map, expected a string"},
      {{{"method", true}, {"url", "http://x/"}, {"body", 1}},
       "invalid args `method` for command `make_http_request`: invalid type: boolean `true`, expected a string"},
      {Json::array(),
       "invalid args `method` for command `make_http_request`: command make_http_request missing required key method"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.dump());
    Answer a = call(c.args);
    ASSERT_FALSE(a.ok);
    EXPECT_EQ(a.error(), c.error);
  }
  // Missing and null headers and body mean none.
  for (const Json& args :
       {Json{{"method", "GET"}, {"url", url("/status/200")}},
        Json{{"method", "GET"}, {"url", url("/status/200")}, {"headers", nullptr}, {"body", nullptr}}})
    EXPECT_EQ(ok(args).value("status", 0), 200);
}

// ---- TLS and HTTP/2 -------------------------------------------------------------------------------

class HttpsCommand : public HttpCommand {
 protected:
  void SetUp() override {
    HttpCommand::SetUp();
    setenv("SSL_CERT_FILE", server_->ca_file().c_str(), 1);
    unsetenv("SSL_CERT_DIR");
  }
  static std::string https(const std::string& server, const std::string& host = "127.0.0.1") {
    return "https://" + host + ":" + std::to_string(server_->port(server)) + "/";
  }
};

TEST_F(HttpsCommand, VerifiedConnectionsAndHttp2) {
  struct Case {
    std::string server, host, version;
  };
  const std::vector<Case> cases = {
      {"h2", "127.0.0.1", "2.0"},
      {"h2", "localhost", "2.0"},
      {"h1tls", "127.0.0.1", "1.1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.server + " " + c.host);
    Json r = ok(request("POST", https(c.server, c.host), {{"X-Any", "1"}}, "twelve bytes"));
    EXPECT_EQ(r["status"], 200);
    EXPECT_EQ(r["headers"].value("x-served-by", ""), "tls");
    Json seen = Json::parse(r.value("body", "{}"));
    EXPECT_EQ(seen["version"], c.version);
    EXPECT_EQ(seen["method"], "POST");
    EXPECT_EQ(seen["body_length"], 12);
  }
}

TEST_F(HttpsCommand, UntrustedCertificatesAreRefused) {
  for (const std::string server : {"wrongHost", "expired"}) {
    SCOPED_TRACE(server);
    Answer a = call(request("GET", https(server)));
    ASSERT_FALSE(a.ok);
    // The certificate's fault is named, so the user need not look for it in a terminal.
    EXPECT_TRUE(a.error().starts_with("error sending request for url (" + https(server) + "): SSL")) << a.error();
  }
  // Without the test CA the system roots alone do not trust the server.
  unsetenv("SSL_CERT_FILE");
  Answer a = call(request("GET", https("h2")));
  ASSERT_FALSE(a.ok);
  EXPECT_TRUE(a.error().starts_with("error sending request for url (" + https("h2") + "): SSL certificate problem"))
      << a.error();
}

}  // namespace
}  // namespace ostrelan::testing
