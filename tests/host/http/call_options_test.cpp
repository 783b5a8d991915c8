// What a caller may choose about a make_http_request call (time limit, certificate check,
// redirects, timing, the list of response headers, keeping the body and its tree), against real loopback servers;
// and that a call choosing nothing
// gets the record it always got.
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "call_command.h"
#include "http/kept_commands.h"
#include "response_body/tree_commands.h"
#include "server_process.h"

namespace ostrelan::testing {
namespace {

using std::chrono::steady_clock;

class CallOptions : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (const char* name : {"ALL_PROXY", "all_proxy", "HTTP_PROXY", "http_proxy", "HTTPS_PROXY", "https_proxy",
                             "NO_PROXY", "no_proxy", "REQUEST_METHOD"})
      unsetenv(name);
    server_ = new ServerProcess();
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  // The test CA is trusted, so only the self-signed server's certificate fails.
  void SetUp() override {
    setenv("SSL_CERT_FILE", server_->ca_file().c_str(), 1);
    unsetenv("SSL_CERT_DIR");
  }

  static std::string url(const std::string& path) { return server_->plain(path); }
  static std::string https(const std::string& server, const std::string& path = "/") {
    return "https://127.0.0.1:" + std::to_string(server_->port(server)) + path;
  }
  static Json with(Json args, const Json& options) {
    for (const auto& [key, value] : options.items()) args[key] = value;
    return args;
  }
  static Json ok(const Json& args) {
    Answer a = call(args);
    EXPECT_TRUE(a.ok) << args.dump() << " -> " << a.value.dump();
    return a.ok ? a.value : Json::object();
  }
  static std::vector<std::string> keys(const Json& record) {
    std::vector<std::string> out;
    for (const auto& [key, value] : record.items()) out.push_back(key);
    return out;
  }

  static ServerProcess* server_;
};
ServerProcess* CallOptions::server_ = nullptr;

const std::vector<std::string> kRecordKeys = {"status", "status_text", "headers", "body", "time_ms"};

TEST_F(CallOptions, ATimeLimitEndsTheCallWhereverItIs) {
  struct Case {
    std::string path;
    std::uint64_t limit_ms;
  };
  // A server that never answers, and one whose head comes at once but whose body comes late:
  // the limit covers the whole call, the body included.
  for (const Case& c : {Case{"/hang", 300}, Case{"/slow?ms=3000", 400}}) {
    SCOPED_TRACE(c.path);
    auto started = steady_clock::now();
    Answer a = call(with(request("GET", url(c.path)), {{"timeoutMs", c.limit_ms}}));
    auto took = std::chrono::duration_cast<std::chrono::milliseconds>(steady_clock::now() - started).count();
    ASSERT_FALSE(a.ok);
    EXPECT_EQ(a.error(), "request timed out after " + std::to_string(c.limit_ms) + " ms for url (" + url(c.path) + ")");
    EXPECT_GE(took, static_cast<long>(c.limit_ms) - 20);
    EXPECT_LT(took, 2500);
  }
  // Time to spare, or no limit at all (0): the answer is the usual one.
  for (std::uint64_t limit : {5000u, 0u}) {
    Json r = ok(with(request("GET", url("/slow?ms=300")), {{"timeoutMs", limit}}));
    EXPECT_EQ(r["body"], "late");
    EXPECT_EQ(keys(r), kRecordKeys);
  }
  // The limit is the call's, not each hop's: a chain of redirects shares it.
  Json chain = ok(with(request("GET", url("/redirect/3")), {{"timeoutMs", 5000}}));
  EXPECT_EQ(chain["body"], "done");
}

TEST_F(CallOptions, CertificateCheckCanBeTurnedOffAndTheAnswerSaysSo) {
  const std::string self = https("selfSigned");
  Answer refused = call(request("GET", self));
  ASSERT_FALSE(refused.ok);
  EXPECT_TRUE(refused.error().starts_with("error sending request for url (" + self + "): SSL certificate problem"))
      << refused.error();
  EXPECT_NE(refused.error().find("self"), std::string::npos) << refused.error();  // the reason is named

  Json unverified = ok(with(request("GET", self), {{"verifyCertificates", false}}));
  EXPECT_EQ(unverified["status"], 200);
  EXPECT_EQ(unverified["headers"].value("x-served-by", ""), "tls");
  EXPECT_EQ(unverified["tls_verified"], false);

  // A wrong host name and an expired certificate are let through alike.
  for (const std::string server : {"wrongHost", "expired"})
    EXPECT_EQ(ok(with(request("GET", https(server)), {{"verifyCertificates", false}}))["tls_verified"], false)
        << server;
  // Nothing is said when no certificate was involved, or when it was checked.
  EXPECT_EQ(keys(ok(with(request("GET", url("/status/200")), {{"verifyCertificates", false}}))), kRecordKeys);
  EXPECT_EQ(keys(ok(with(request("GET", https("h2")), {{"verifyCertificates", true}}))), kRecordKeys);
}

TEST_F(CallOptions, WithRedirectsOffTheRedirectIsTheAnswer) {
  Json r = ok(with(request("GET", url("/redirect/3?id=norefollow")), {{"followRedirects", false}}));
  EXPECT_EQ(r["status"], 302);
  EXPECT_EQ(r["status_text"], "Found");
  EXPECT_EQ(r["headers"].value("location", ""), "/redirect/2?id=norefollow");
  EXPECT_EQ(r["body"], "moved");
  // Only the first request went out.
  EXPECT_EQ(ok(request("GET", url("/seen?id=norefollow")))["body"], "1");
  // Followed (the default, and when asked): the final response.
  for (const Json& options : {Json::object(), Json{{"followRedirects", true}}})
    EXPECT_EQ(ok(with(request("GET", url("/redirect/3")), options))["body"], "done");
}

TEST_F(CallOptions, TimingLaysThePhasesEndToEnd) {
  struct Case {
    std::string name, target;
    bool tls, redirected;
  };
  const std::vector<Case> cases = {
      {"plain", url("/slow?ms=300"), false, false},
      {"tls", https("h1tls"), true, false},
      {"redirected", url("/redirect/2"), false, true},
  };
  const std::vector<std::string> phases = {"redirect_ms", "dns_ms", "connect_ms", "tls_ms", "wait_ms", "download_ms"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Json r = ok(with(request("GET", c.target), {{"timing", true}}));
    std::vector<std::string> expected_keys = kRecordKeys;
    expected_keys.push_back("timing");
    ASSERT_EQ(keys(r), expected_keys);
    const Json& t = r["timing"];
    std::vector<std::string> timing_keys = phases;
    timing_keys.insert(timing_keys.end(), {"total_ms", "download_bytes"});
    EXPECT_EQ(keys(t), timing_keys);
    double sum = 0;
    for (const auto& phase : phases) {
      EXPECT_GE(t[phase].get<double>(), 0) << phase;
      sum += t[phase].get<double>();
    }
    // Each phase is rounded to the microsecond on its own.
    EXPECT_NEAR(sum, t["total_ms"].get<double>(), 0.01);
    EXPECT_EQ(t["download_bytes"], r["body"].get<std::string>().size());
    EXPECT_EQ(t["tls_ms"].get<double>() > 0, c.tls);
    EXPECT_EQ(t["redirect_ms"].get<double>() > 0, c.redirected);
    if (c.name == "plain") {
      // The body came 300 ms after the head: that is download, not wait.
      EXPECT_GE(t["download_ms"].get<double>(), 250);
      EXPECT_LT(t["wait_ms"].get<double>(), 250);
    }
  }
}

TEST_F(CallOptions, TheHeaderListKeepsEveryHeaderAsReceived) {
  Json r = ok(with(request("GET", url("/cookies")), {{"headerList", true}}));
  // The object keeps one value per name; the list keeps them all, in order, names as sent.
  EXPECT_EQ(r["headers"].value("set-cookie", ""), "b=2");
  Json list = r["header_list"];
  Json seen = Json::array();
  for (const auto& pair : list)
    if (pair[0] != "Content-Length" && pair[0] != "Connection") seen.push_back(pair);
  EXPECT_EQ(seen, Json::parse(R"([["Set-Cookie","a=1"],["Set-Cookie","b=2"],["X-Case","kept"]])"));

  // A value the object must leave empty (bytes outside ASCII) is read as UTF-8 in the list.
  Json odd = ok(with(request("GET", url("/nonascii")), {{"headerList", true}}));
  EXPECT_EQ(odd["headers"].value("content-disposition", "?"), "");
  EXPECT_EQ(odd["header_list"][0], Json::parse(R"(["Content-Disposition","attachment; filename=\"naïve.txt\""])"));
  EXPECT_EQ(odd["header_list"][1], Json::parse(R"(["X-Tab","a\tb"])"));
}

// keepAs keeps the raw bytes as received (a gzip body stays gzip), says how many and shows their
// start; response_bytes reads them back; they stay until a response replaces them or the key is
// let go.
TEST_F(CallOptions, TheRawBodyIsKeptUnderTheCallersKey) {
  KeptBodies kept(1 << 20);
  // Sends through the command as the registry has it, with `kept` to keep bodies in.
  auto answer = [&](const Json& args) {
    auto future =
        start_command([&kept](http::IoLoop& loop, const Json& a,
                              Reply reply) { http::make_http_request_command(loop, a, std::move(reply), &kept); },
                      args);
    return wait_answer(future);
  };
  auto send = [&](const Json& args) {
    Answer a = answer(args);
    EXPECT_TRUE(a.ok) << a.value.dump();
    return a.value;
  };
  auto bytes_of = [&](const Json& args) {
    Answer a;
    http::response_bytes_command(kept, args, [&](Answer answer) { a = std::move(answer); });
    return a;
  };

  Json gzip = send(with(request("GET", url("/gzip")), {{"keepAs", "r1"}}));
  const std::string raw = *kept.read("r1", 0, 1 << 20);
  EXPECT_TRUE(raw.starts_with("\x1f\x8b")) << "gzip bytes, not a decoded text";
  EXPECT_EQ(gzip["kept"]["size"], raw.size());
  Answer head = bytes_of({{"key", "r1"}, {"length", 2}});
  ASSERT_TRUE(head.ok);
  EXPECT_EQ(head.value, (Json{{"size", raw.size()}, {"base64", "H4s="}}));
  EXPECT_EQ(gzip["kept"]["head"].get<std::string>().substr(0, 4), "H4sI");

  // Another key keeps its own; a send under the first that fails, times out or is cancelled
  // leaves the bytes of the response the page still shows, byte for byte.
  send(with(request("GET", url("/status/200")), {{"keepAs", "r2"}}));
  const std::string full_base64 = bytes_of({{"key", "r1"}}).value.at("base64");
  struct Failing {
    const char* what;
    Json args;
    bool cancel;
  };
  const Failing failing[] = {
      {"refused", request("GET", "http://127.0.0.1:1/"), false},
      {"timed out", with(request("GET", url("/hang?id=kept-late")), {{"timeoutMs", 200}}), false},
      {"cancelled", with(request("GET", url("/hang?id=kept-cancel")), {{"requestId", "kept-cancel"}}), true},
  };
  for (const Failing& f : failing) {
    SCOPED_TRACE(f.what);
    auto future =
        start_command([&kept](http::IoLoop& loop, const Json& a,
                              Reply reply) { http::make_http_request_command(loop, a, std::move(reply), &kept); },
                      with(f.args, {{"keepAs", "r1"}}));
    if (f.cancel) {
      for (int i = 0; i < 600 && ok(request("GET", url("/seen?id=kept-cancel")))["body"] != "1"; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      EXPECT_TRUE(cancel_call({{"requestId", "kept-cancel"}}).ok);
    }
    Answer failed = wait_answer(future);
    EXPECT_FALSE(failed.ok);
    Answer still = bytes_of({{"key", "r1"}});
    ASSERT_TRUE(still.ok) << still.value.dump();
    EXPECT_EQ(still.value, (Json{{"size", raw.size()}, {"base64", full_base64}}));
    EXPECT_EQ(*kept.read("r1", 0, 1 << 20), raw);
  }

  // A response replaces them; letting the key go drops them.
  Json replaced = send(with(request("GET", url("/status/200")), {{"keepAs", "r1"}}));
  EXPECT_EQ(kept.size("r1"), replaced["kept"]["size"].get<std::uint64_t>());
  EXPECT_NE(*kept.read("r1", 0, 1 << 20), raw);
  http::release_response_command(kept, {{"key", "r1"}}, [](Answer a) { EXPECT_TRUE(a.ok); });
  Answer gone = bytes_of({{"key", "r1"}});
  ASSERT_FALSE(gone.ok);
  EXPECT_EQ(gone.error(), "the response is no longer kept: send the request again");
  EXPECT_TRUE(kept.size("r2").has_value());

  http::release_response_command(kept, {{"key", "r2"}}, [](Answer a) { EXPECT_TRUE(a.ok); });
  EXPECT_EQ(kept.size("r2"), std::nullopt);
  // A call without keepAs gets no `kept`.
  EXPECT_EQ(keys(send(request("GET", url("/status/200")))), kRecordKeys);
}

// treeAbove: a decoded body of at least that many bytes that is JSON is kept as its tree (with
// its text) under keepAs, and the record carries the tree's size instead of the body. Any other
// body is answered as it always was, and no tree of an earlier response stays under the key.
TEST_F(CallOptions, AJsonBodyFromTreeAboveOnIsKeptAsItsTree) {
  KeptBodies kept(1 << 20);
  response_body::KeptTrees trees(kept);
  auto send = [&](const Json& args) {
    auto future = start_command(
        [&](http::IoLoop& loop, const Json& a, Reply reply) {
          http::make_http_request_command(loop, a, std::move(reply), &kept, false, &trees);
        },
        args);
    Answer a = wait_answer(future);
    EXPECT_TRUE(a.ok) << a.value.dump();
    return a.value;
  };
  auto kept_text = [&](const std::string& key) -> std::optional<std::string> {
    std::optional<std::string> text;
    try {
      response_body::response_text_command(trees, {{"key", key}}, [&](Answer a) { text = a.value; });
    } catch (const std::exception&) {
    }
    return text;
  };
  auto bytes_url = [&](const std::string& bytes, const std::string& type) {
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : bytes) hex += {digits[c >> 4], digits[c & 15]};
    return url("/bytes?hex=" + hex + "&type=" + type);
  };

  struct Case {
    const char* what;
    std::string bytes;
    std::string type;
    std::uint64_t tree_above;
    std::string text;  // as decoded
    std::optional<std::uint64_t> lines;
    bool shares_bytes;  // the raw bytes are the tree's text itself: no copy counted in their budget
  };
  const std::string utf16le_object("{\0\"\0k\0\"\0:\0\"\0\xFC\0\"\0}\0", 18);
  const std::vector<Case> cases = {
      {"a JSON body", "[1,{\"a\":\"\xC3\xA9\"}]", "application/json", 0, "[1,{\"a\":\"\xC3\xA9\"}]", 6, true},
      {"a UTF-16 body, decoded first", utf16le_object, "application/json;charset=utf-16le", 0, "{\"k\":\"\xC3\xBC\"}",
       3, false},
      {"exactly treeAbove bytes", "[1,2]", "application/json", 5, "[1,2]", 4, true},
      {"fewer bytes than treeAbove", "[1,2]", "application/json", 6, "[1,2]", std::nullopt, false},
      {"a body that is not JSON", "{\"a\":", "application/json", 0, "{\"a\":", std::nullopt, false},
      {"a plain text body", "hello", "text/plain", 0, "hello", std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A tree is kept under the key before each.
    send(with(request("GET", bytes_url("[0]", "application/json")), {{"keepAs", "r1"}, {"treeAbove", 0}}));
    ASSERT_EQ(kept_text("r1"), "[0]");

    Json r = send(with(request("GET", bytes_url(c.bytes, c.type)), {{"keepAs", "r1"}, {"treeAbove", c.tree_above}}));
    std::vector<std::string> expected_keys = kRecordKeys;
    expected_keys.push_back("kept");
    if (c.lines) {
      expected_keys.push_back("tree");
      EXPECT_EQ(r["body"], "");
      auto tree = response_body::build_json_tree(std::make_shared<const std::string>(c.text), nullptr);
      ASSERT_TRUE(tree.has_value());
      EXPECT_EQ(
          r["tree"],
          (Json{{"lines", *c.lines}, {"widestLinePx", tree->widest_line_px()}, {"length", tree->utf16_length()}}));
      EXPECT_EQ(kept_text("r1"), c.text);
    } else {
      EXPECT_EQ(r["body"], c.text);
      EXPECT_EQ(kept_text("r1"), std::nullopt);
    }
    EXPECT_EQ(keys(r), expected_keys);
    EXPECT_EQ(kept.read("r1", 0, 100), c.bytes);  // the raw bytes are kept either way
    EXPECT_EQ(kept.in_memory(), c.shares_bytes ? 0u : c.bytes.size());
  }
  // Without keepAs nothing would hold the tree: refused as an argument error (BadOptionsAreArgumentErrors),
  // and a call without treeAbove gets the body as always.
  Json plain = send(with(request("GET", bytes_url("[1]", "application/json")), {{"keepAs", "r1"}}));
  EXPECT_EQ(plain["body"], "[1]");
  EXPECT_EQ(kept_text("r1"), std::nullopt);
}

// http_progress answers how much of a named call's body has come, while it is in flight.
TEST_F(CallOptions, ProgressOfACallInFlight) {
  auto progress = [](const std::string& id) {
    auto future = start_command(http::http_progress_command, {{"requestId", id}});
    return wait_answer(future);
  };
  EXPECT_EQ(progress("p1").value, nullptr);  // not started

  // The head announces 100 bytes; three come, then nothing.
  auto call_in_flight = start_call(with(request("GET", url("/announce?length=100")), {{"requestId", "p1"}}));
  Json seen;
  for (auto until = steady_clock::now() + std::chrono::seconds(10); steady_clock::now() < until;) {
    seen = progress("p1").value;
    if (seen.is_object() && seen["received"] == 3) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(seen.is_object()) << seen.dump();
  EXPECT_EQ(seen["received"], 3);
  EXPECT_EQ(seen["total"], 100);
  EXPECT_GE(seen["bytes_per_second"].get<std::uint64_t>(), 0u);

  ASSERT_TRUE(cancel_call({{"requestId", "p1"}}).ok);
  EXPECT_FALSE(wait_answer(call_in_flight).ok);
  EXPECT_EQ(progress("p1").value, nullptr);  // ended
  auto missing = start_command(http::http_progress_command, Json::object());
  EXPECT_EQ(
      wait_answer(missing).error(),
      "invalid args `requestId` for command `http_progress`: command http_progress missing required key requestId");
}

TEST_F(CallOptions, BadOptionsAreArgumentErrors) {
  struct Case {
    Json options;
    std::string error;
  };
  const std::string prefix = "invalid args `";
  const std::vector<Case> cases = {
      {{{"timeoutMs", -1}}, "timeoutMs` for command `make_http_request`: invalid value: integer `-1`, expected u64"},
      {{{"timeoutMs", "500"}},
       "timeoutMs` for command `make_http_request`: invalid type: string \"500\", expected u64"},
      {{{"timeoutMs", 1.5}},
       "timeoutMs` for command `make_http_request`: invalid type: floating point `1.5`, expected u64"},
      {{{"verifyCertificates", "no"}},
       "verifyCertificates` for command `make_http_request`: invalid type: string \"no\", expected a boolean"},
      {{{"followRedirects", 0}},
       "followRedirects` for command `make_http_request`: invalid type: integer `0`, expected a boolean"},
      {{{"timing", Json::object()}}, "timing` for command `make_http_request`: invalid type: map, expected a boolean"},
      {{{"headerList", "yes"}},
       "headerList` for command `make_http_request`: invalid type: string \"yes\", expected a boolean"},
      {{{"treeAbove", 0}},
       "treeAbove` for command `make_http_request`: treeAbove needs keepAs, the key the tree is kept under"},
      {{{"treeAbove", -1}, {"keepAs", "r1"}},
       "treeAbove` for command `make_http_request`: invalid value: integer `-1`, expected u64"},
      {{{"treeAbove", "big"}, {"keepAs", "r1"}},
       "treeAbove` for command `make_http_request`: invalid type: string \"big\", expected u64"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options.dump());
    Answer a = call(with(request("GET", url("/status/200")), c.options));
    ASSERT_FALSE(a.ok);
    EXPECT_EQ(a.error(), prefix + c.error);
  }
  // null means the default, as for the other optional arguments.
  Json defaults = ok(with(
      request("GET", url("/status/200")),
      {{"timeoutMs", nullptr}, {"verifyCertificates", nullptr}, {"followRedirects", nullptr}, {"timing", nullptr}}));
  EXPECT_EQ(keys(defaults), kRecordKeys);
}

}  // namespace
}  // namespace ostrelan::testing
