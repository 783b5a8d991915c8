// The headless harness's lines: the call inside read as the window reads it, the harness's own
// members and their defaults, malformed lines, and asset answers.
#include <gtest/gtest.h>

#include "app/invoke_protocol.h"

using namespace ostrelan;

namespace {

// A line with no window or origin is attributed to the main window and its packaged index page;
// largeStrings set to true turns on large_strings_apart.
TEST(InvokeProtocol, CommandLineDefaultsToTheMainWindowsOwnPage) {
  auto r = invoke::parse_request(R"({"id": 7, "cmd": "plugin:sql|load", "args": {"db": "x"}, "largeStrings": true})");
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.id, 7);
  ASSERT_TRUE(r.call);
  EXPECT_EQ(r.call->cmd, "plugin:sql|load");
  EXPECT_EQ(r.call->args["db"], "x");
  EXPECT_TRUE(r.call->large_strings_apart);
  EXPECT_EQ(r.origin.window, "main");
  EXPECT_EQ(r.origin.page_url, "ostrelan://localhost/index.html");

  // Naming a window picks that window's page. A missing args becomes an empty object, and a
  // missing largeStrings means false.
  auto splash = invoke::parse_request(R"({"id": "a", "cmd": "c", "window": "splashscreen"})");
  EXPECT_EQ(splash.origin.page_url, "ostrelan://localhost/splashscreen.html");
  ASSERT_TRUE(splash.call);
  EXPECT_TRUE(splash.call->args.is_object());
  EXPECT_FALSE(splash.call->large_strings_apart);

  // An origin is taken as the page URL unchanged, and a missing id reads as null.
  auto remote = invoke::parse_request(R"({"cmd": "c", "origin": "https://example.com/"})");
  EXPECT_EQ(remote.origin.page_url, "https://example.com/");
  EXPECT_TRUE(remote.id.is_null());
}

TEST(InvokeProtocol, MalformedLinesGetAnErrorNotACrash) {
  // The call's own texts are those the window answers (core/call_format_test.cpp has them all);
  // the harness's members get texts of the same kind. The id is echoed once it could be read.
  struct Case {
    // The input line as written.
    const char* line;
    // The id expected back; null when no object could be read, as for the first two lines.
    Json id;
    // The full error text expected, compared exactly.
    const char* error;
  };
  // A line with only an id fails for its missing cmd exactly as a numeric cmd does; asset and
  // fileDialogAnswer lines are checked by their own members instead of cmd.
  const Case cases[] = {
      {"not json", nullptr, "malformed call: not JSON"},
      {"[1, 2]", nullptr, "malformed call: expected an object"},
      {R"({"id": 1})", 1, "malformed call: cmd must be a string"},
      {R"({"id": 1, "cmd": 5})", 1, "malformed call: cmd must be a string"},
      {R"({"id": 1, "cmd": "c", "args": [1]})", 1, "malformed call: args must be an object"},
      {R"({"id": 1, "cmd": "c", "largeStrings": "yes"})", 1, "malformed call: largeStrings must be true or false"},
      {R"({"id": 1, "cmd": "c", "window": null})", 1, "malformed call: window must be a string"},
      {R"({"id": 1, "cmd": "c", "origin": 3})", 1, "malformed call: origin must be a string"},
      {R"({"id": 2, "asset": 3})", 2, "malformed call: asset must be a string"},
      {R"({"id": 3, "fileDialogAnswer": "/tmp/a.json"})", 3,
       "malformed line: fileDialogAnswer must be a list of paths, or null for a cancelled dialog"},
      {R"({"id": 3, "fileDialogAnswer": ["/tmp/a.json", 7]})", 3,
       "malformed line: fileDialogAnswer must be a list of paths, or null for a cancelled dialog"},
  };
  for (const auto& c : cases) {
    auto r = invoke::parse_request(c.line);
    EXPECT_EQ(r.error, c.error) << c.line;
    EXPECT_EQ(r.id, c.id) << c.line;
    // No failed line may also leave a call, an asset or a file dialog answer set.
    EXPECT_FALSE(r.call || r.asset || r.file_dialog_answer) << c.line;
  }
}

// A fileDialogAnswer line carries no call; its paths come back in order, with spaces kept.
TEST(InvokeProtocol, AFileDialogAnswerIsQueuedInsteadOfACall) {
  auto chosen = invoke::parse_request(R"({"id": 4, "fileDialogAnswer": ["/tmp/a.json", "/tmp/b c.yaml"]})");
  EXPECT_EQ(chosen.error, "");
  EXPECT_EQ(chosen.id, 4);
  EXPECT_FALSE(chosen.call);
  ASSERT_TRUE(chosen.file_dialog_answer);
  EXPECT_EQ(*chosen.file_dialog_answer, (std::vector<std::string>{"/tmp/a.json", "/tmp/b c.yaml"}));

  // null stands for a cancelled dialog. file_dialog_answer is set, but it holds an empty inner
  // optional, which is distinct from a line with no dialog answer.
  auto cancelled = invoke::parse_request(R"({"id": 5, "fileDialogAnswer": null})");
  ASSERT_TRUE(cancelled.file_dialog_answer);
  EXPECT_FALSE(cancelled.file_dialog_answer->has_value());
}

TEST(InvokeProtocol, AssetLineCarriesStatusTypeSizeAndDigest) {
  auto r = invoke::parse_request(R"({"id": 2, "asset": "/"})");
  ASSERT_TRUE(r.asset.has_value());
  assets::AssetResponse response{200, "text/plain", {}, "abc"};
  // asset_line copies the request's id and reports the body's length (3 for "abc") and its SHA-256
  // digest in hex.
  Json line = invoke::asset_line(r.id, response);
  // The dump is compared as text, so the member order must match too.
  EXPECT_EQ(line.dump(), R"({"id":2,"status":200,"content_type":"text/plain","bytes":3,)"
                         R"("sha256":"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"})");
}

}  // namespace
