// The headless harness's line protocol: defaults, malformed lines, and asset answers.
#include <gtest/gtest.h>

#include "app/invoke_protocol.h"

using namespace ostrelan;

namespace {

TEST(InvokeProtocol, CommandLineDefaultsToTheMainWindowsOwnPage) {
  auto r = invoke::parse_request(R"({"id": 7, "cmd": "plugin:sql|load", "args": {"db": "x"}})");
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.id, 7);
  EXPECT_EQ(r.cmd, "plugin:sql|load");
  EXPECT_EQ(r.args["db"], "x");
  EXPECT_EQ(r.origin.window, "main");
  EXPECT_EQ(r.origin.page_url, "ostrelan://localhost/index.html");

  auto splash = invoke::parse_request(R"({"id": "a", "cmd": "c", "window": "splashscreen"})");
  EXPECT_EQ(splash.origin.page_url, "ostrelan://localhost/splashscreen.html");
  EXPECT_TRUE(splash.args.is_object());

  auto remote = invoke::parse_request(R"({"cmd": "c", "origin": "https://example.com/"})");
  EXPECT_EQ(remote.origin.page_url, "https://example.com/");
  EXPECT_TRUE(remote.id.is_null());
}

TEST(InvokeProtocol, MalformedLinesGetAnErrorNotACrash) {
  const std::pair<const char*, const char*> cases[] = {
      {"not json", "malformed request line: not JSON"},
      {"[1, 2]", "malformed request line: expected an object"},
      {R"({"id": 1})", "malformed request line: cmd must be a string"},
      {R"({"id": 1, "cmd": 5})", "malformed request line: cmd must be a string"},
      {R"({"id": 1, "cmd": "c", "window": null})", "malformed request line: window must be a string"},
      {R"({"id": 1, "cmd": "c", "origin": 3})", "malformed request line: origin must be a string"},
      {R"({"id": 1, "asset": 3})", "malformed request line: asset must be a string"},
  };
  for (const auto& [line, error] : cases) EXPECT_EQ(invoke::parse_request(line).error, error) << line;
}

TEST(InvokeProtocol, AssetLineCarriesStatusTypeSizeAndDigest) {
  auto r = invoke::parse_request(R"({"id": 2, "asset": "/"})");
  ASSERT_TRUE(r.asset.has_value());
  assets::AssetResponse response{200, "text/plain", {}, "abc"};
  Json line = invoke::asset_line(r.id, response);
  EXPECT_EQ(line.dump(), R"({"id":2,"status":200,"content_type":"text/plain","bytes":3,)"
                         R"("sha256":"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"})");
}

}  // namespace
