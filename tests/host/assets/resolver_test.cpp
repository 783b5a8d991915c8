// Serving requests: path resolution with its fallbacks against the packaged map, the failure
// response, and values that do not decompress.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <filesystem>
#include <fstream>

#include "assets/asset_map.h"
#include "assets/asset_server.h"
#include "assets/path_resolution.h"
#include "test_map.h"

namespace ostrelan::assets {
namespace {

// Every successful response echoes this origin back in its Access-Control-Allow-Origin header, as
// the parameterized test checks.
const std::string kOrigin = "ostrelan://localhost";

using Headers = std::vector<std::pair<std::string, std::string>>;

// The content type belongs to the served key, not the requested path, so "/assets/missing.css"
// expects "text/html" because it is answered with "/index.html".
struct ServeCase {
  const char* path;
  const char* served_key;
  const char* content_type;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to name each parameter,
// so a failing case shows only its quoted request path.
void PrintTo(const ServeCase& c, std::ostream* out) { *out << '"' << c.path << '"'; }

class PackagedServe : public ::testing::TestWithParam<ServeCase> {};

// The body is compared with the packaged map's own value for the served key, so the test checks
// which key resolution picked rather than fixed bytes.
TEST_P(PackagedServe, ServesTheExpectedAssetWithItsType) {
  const ServeCase& c = GetParam();
  const AssetResponse response = serve(c.path, kOrigin);
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.content_type, c.content_type);
  // Headers is a vector of pairs, so this comparison needs exactly these two headers in this
  // order.
  EXPECT_EQ(response.headers, (Headers{{"Content-Type", c.content_type}, {"Access-Control-Allow-Origin", kOrigin}}));
  // get returns an optional; the ASSERT stops the test before an empty one would be dereferenced.
  const auto expected = AssetMap::packaged().get(c.served_key);
  ASSERT_TRUE(expected.has_value());
  EXPECT_EQ(response.body, *expected);
}

// The cases cover these rules: empty and "/" reach the entry page; a trailing slash is dropped;
// upper- and lower-case percent escapes both decode; doubled slashes and "." segments collapse;
// and unknown paths, ".." climbs in plain or encoded form, odd bytes and an encoded NUL all land
// on "/index.html" and no other key.
INSTANTIATE_TEST_SUITE_P(
    Paths, PackagedServe,
    ::testing::Values(
        ServeCase{"", "/index.html", "text/html"},  // bare origin
        ServeCase{"/", "/index.html", "text/html"}, ServeCase{"/index.html", "/index.html", "text/html"},
        ServeCase{"/assets/index-C8U66rNh.js", "/assets/index-C8U66rNh.js", "text/javascript"},
        ServeCase{"/assets/index-C8U66rNh.js/", "/assets/index-C8U66rNh.js", "text/javascript"},
        ServeCase{"/assets/index-C79vg7re.css", "/assets/index-C79vg7re.css", "text/css"},
        ServeCase{"/settings", "/index.html", "text/html"},  // deep link
        ServeCase{"/projects/42/requests", "/index.html", "text/html"},
        ServeCase{"/assets/", "/index.html", "text/html"},
        ServeCase{"/assets/missing.css", "/index.html", "text/html"},  // a fallback hit is sniffed as HTML
        ServeCase{"/splashscreen", "/splashscreen.html", "text/html"},
        ServeCase{"/splashscreen.html", "/splashscreen.html", "text/html"},
        ServeCase{"/logo%5Fostrelan.png", "/logo_ostrelan.png", "image/png"},
        ServeCase{"/logo%5fostrelan.png", "/logo_ostrelan.png", "image/png"},
        ServeCase{"//assets/./logo-ostrelan-Ch1yH3xT.png", "/assets/logo-ostrelan-Ch1yH3xT.png", "image/png"},
        ServeCase{"/assets/ostrelan-card-Dv_4yE8j.png", "/assets/ostrelan-card-Dv_4yE8j.png", "image/png"},
        ServeCase{"/assets/github-DkTr3Tul.png", "/assets/github-DkTr3Tul.png", "image/png"},
        ServeCase{"/lumet.svg", "/lumet.svg", "image/svg+xml"},
        ServeCase{"/../../etc/passwd", "/index.html", "text/html"},
        ServeCase{"/%2e%2e/%2e%2e/etc/passwd", "/index.html", "text/html"},
        ServeCase{"/assets/..%2F..%2Findex.html", "/index.html", "text/html"},
        ServeCase{"/%ff%fe", "/index.html", "text/html"}, ServeCase{"/index.html%00.png", "/index.html", "text/html"}));

// A real file is placed on disk and requested through a climb of ".." segments; the response must
// still be the packaged entry page and contain none of the file's text.
TEST(Resolver, NeverReadsFilesOutsideTheMap) {
  // A real file that a path-joining server would reach through "..".
  const auto dir = std::filesystem::temp_directory_path() / ("ostrelan-assets-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto secret = dir / "secret.txt";
  std::ofstream(secret) << "do not serve me";
  // secret.string() is an absolute path, so the request is the climb followed by the file's full
  // path.
  const std::string climb = "/../../../../../../../../.." + secret.string();
  const AssetResponse response = serve(climb, kOrigin);
  // The directory is removed before any check runs, so cleanup does not depend on the assertions.
  std::filesystem::remove_all(dir);

  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, *AssetMap::packaged().get("/index.html"));
  EXPECT_EQ(response.body.find("do not serve me"), std::string::npos);
}

// Three thousand random paths are served, and each must get status 200, a non-empty content type
// and a body equal to one of the packaged values.
TEST(Resolver, AnyPathIsAnsweredWithAPackagedAsset) {
  const AssetMap& map = AssetMap::packaged();
  std::vector<std::string> values;
  // Dereferencing each get assumes that every packaged key decompresses.
  for (std::string_view key : map.keys()) values.push_back(*map.get(key));
  // Paths built from the characters that matter to resolution, plus arbitrary bytes.
  const std::string alphabet = std::string("/%.2eEfF0aA_-x\\?#") + '\0' + "\xff\xc3\xa9";
  // A fixed seed makes the generated paths repeat on every run, and each failing ASSERT prints the
  // path that caused it.
  std::mt19937 random(20240611);
  for (int round = 0; round < 3000; ++round) {
    std::string path;
    // Lengths run from 0 to 23, so the empty path is among the inputs.
    const int length = static_cast<int>(random() % 24);
    for (int i = 0; i < length; ++i) {
      // Every third round uses any byte from 0 to 255; the other rounds draw only from the
      // alphabet.
      path += round % 3 == 0 ? static_cast<char>(random() % 256) : alphabet[random() % alphabet.size()];
    }
    const AssetResponse response = serve(path, kOrigin);
    ASSERT_EQ(response.status, 200) << path;
    ASSERT_FALSE(response.content_type.empty()) << path;
    // The body may come from any key, so the check is a linear search over all values.
    ASSERT_NE(std::find(values.begin(), values.end(), response.body), values.end()) << path;
  }
}

// Normalizing drops one leading and one trailing slash, turns an empty result into "index.html"
// and percent-decodes; an escape that does not decode to valid text becomes the fixed three bytes
// shown.
TEST(Resolver, NormalizedPathAndCandidates) {
  EXPECT_EQ(normalized_request_path(""), "index.html");
  EXPECT_EQ(normalized_request_path("/"), "index.html");
  EXPECT_EQ(normalized_request_path("/settings/"), "settings");
  EXPECT_EQ(normalized_request_path("/a%20b"), "a b");
  EXPECT_EQ(normalized_request_path("/%ff"), "\xEF\xBF\xBD");
  EXPECT_EQ(normalized_request_path("//x"), "/x");  // only one leading "/" goes

  // The candidates are tried in this order: the exact key, then ".html", then "/index.html" under
  // the path, and last the entry page.
  EXPECT_EQ(candidate_keys("splashscreen"), (std::vector<std::string>{"/splashscreen", "/splashscreen.html",
                                                                      "/splashscreen/index.html", "/index.html"}));
  // Doubled slashes and "." segments are removed inside each candidate key.
  EXPECT_EQ(candidate_keys("docs//guide/./intro"),
            (std::vector<std::string>{"/docs/guide/intro", "/docs/guide/intro.html", "/docs/guide/intro/index.html",
                                      "/index.html"}));
  // ".." stays literal in the key, so it can only match a key that itself contains "..", and never
  // a parent entry.
  EXPECT_EQ(candidate_keys("../etc/passwd")[0], "/../etc/passwd");
  // With an empty input the third candidate is "/" + "" + "/index.html", the same as the entry
  // page key.
  EXPECT_EQ(candidate_keys("")[2], "/index.html");
}

// "/docs" has both "/docs.html" and "/docs/index.html" in the map, which shows the order of the
// candidates; "/guide" has only the index form.
TEST(Resolver, FallbacksApplyInOrder) {
  testing::TestMap test_map{
      {"/index.html", "<!doctype html><p>entry</p>"},
      {"/docs.html", "<p>docs page</p>"},
      {"/docs/index.html", "<p>docs index</p>"},
      {"/guide/index.html", "<p>guide index</p>"},
      {"/notes.txt", "plain words"},
  };
  // The entries behind map point into test_map's stored strings, and test_map stays in scope for
  // every use of map.
  const AssetMap map = test_map.map();
  EXPECT_EQ(serve(map, "/docs", kOrigin).body, "<p>docs page</p>");  // ".html" comes before "/index.html"
  EXPECT_EQ(serve(map, "/docs/", kOrigin).body, "<p>docs page</p>");
  EXPECT_EQ(serve(map, "/guide", kOrigin).body, "<p>guide index</p>");
  EXPECT_EQ(serve(map, "/elsewhere", kOrigin).body, "<!doctype html><p>entry</p>");

  const AssetResponse notes = serve(map, "/notes.txt", kOrigin);
  // Here the content type comes from the ".txt" extension of the served key.
  EXPECT_EQ(notes.content_type, "text/plain");
  EXPECT_EQ(notes.body, "plain words");
}

// Without "/index.html" no fallback remains, so each unmatched path gets status 500 with the
// normalized path in its body; for example "/a%2Fb/" loses its slashes and decodes to "a/b".
TEST(Resolver, MissingEntryPageFailsWithTheRequestedPath) {
  testing::TestMap test_map{{"/only.txt", "hello"}};
  const AssetMap map = test_map.map();
  struct Case {
    const char* path;
    const char* body;
  };
  for (const Case& c :
       {Case{"/missing", "asset not found: missing"}, Case{"", "asset not found: index.html"},
        Case{"/a%2Fb/", "asset not found: a/b"}, Case{"/%c3%a9t%c3%a9", "asset not found: \xC3\xA9t\xC3\xA9"}}) {
    SCOPED_TRACE(c.path);
    // A different origin shows that the header echoes the argument and is not fixed.
    const AssetResponse response = serve(map, c.path, "ostrelan://other");
    EXPECT_EQ(response.status, 500);
    EXPECT_EQ(response.content_type, "text/plain");
    EXPECT_EQ(response.headers,
              (Headers{{"Content-Type", "text/plain"}, {"Access-Control-Allow-Origin", "ostrelan://other"}}));
    EXPECT_EQ(response.body, c.body);
  }
}

// A key whose value fails to decompress is still present (contains is true), but get gives
// nothing, so serve moves on to the next candidate key.
TEST(Resolver, ValueThatDoesNotDecompressCountsAsMissing) {
  testing::TestMap test_map{{"/docs.html", "<p>docs page</p>"}, {"/index.html", "<html>entry</html>"}};
  test_map.add_stored("/docs", "this is not a Brotli stream");
  // 5000 'x' bytes plus "tail" make 5004 raw bytes; keeping half the compressed stream gives a
  // stream that ends early.
  const std::string truncated = testing::brotli_compress(std::string(5000, 'x') + "tail");
  test_map.add_stored("/cut", truncated.substr(0, truncated.size() / 2));
  // A complete stream with bytes after its end is rejected as well.
  test_map.add_stored("/padded", testing::brotli_compress("whole") + "trailing junk");
  const AssetMap map = test_map.map();

  EXPECT_FALSE(map.get("/docs").has_value());
  EXPECT_FALSE(map.get("/cut").has_value());
  EXPECT_FALSE(map.get("/padded").has_value());
  EXPECT_TRUE(map.contains("/docs"));
  EXPECT_EQ(serve(map, "/docs", kOrigin).body, "<p>docs page</p>");
  EXPECT_EQ(serve(map, "/cut", kOrigin).body, "<html>entry</html>");

  // When the entry page itself fails to decompress, the request fails with status 500, as if the
  // page were missing.
  testing::TestMap broken_entry;
  broken_entry.add_stored("/index.html", "garbage");
  const AssetResponse response = serve(broken_entry.map(), "/", kOrigin);
  EXPECT_EQ(response.status, 500);
  EXPECT_EQ(response.body, "asset not found: index.html");
}

// An empty value counts as present and is served with its extension's type, not treated as
// missing.
TEST(Resolver, EmptyValueIsServed) {
  testing::TestMap test_map{{"/index.html", "<p>x</p>"}, {"/empty.css", ""}};
  const AssetResponse response = serve(test_map.map(), "/empty.css", kOrigin);
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.content_type, "text/css");
  EXPECT_EQ(response.body, "");
}

}  // namespace
}  // namespace ostrelan::assets
