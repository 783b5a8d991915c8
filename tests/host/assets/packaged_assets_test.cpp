// The map compiled into the program: exactly the ten keys, each decompressing to the bytes of
// the file it was packed from, every "/assets/" name the pages and the script use is packaged,
// and the window icon matches its source.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "assets/asset_map.h"
#include "assets/window_icon.h"

namespace ostrelan::assets {
namespace {

namespace fs = std::filesystem;

const fs::path kSources = OSTRELAN_ASSETS_SOURCE_DIR;
const fs::path kUiDist = OSTRELAN_UI_DIST_DIR;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << "cannot read " << path;
  std::ostringstream data;
  data << in.rdbuf();
  return data.str();
}

// Where each key's bytes come from: the pages and page images as written in assets/, the
// script, the script it loads later and the stylesheet from the interface build, the script's
// images from the build or, when it did not emit them, their source files.
struct Source {
  std::string key;
  fs::path primary;
  fs::path fallback;
};

std::vector<Source> expected_sources() {
  return {
      {"/index.html", kSources / "index.html", {}},
      {"/splashscreen.html", kSources / "splashscreen.html", {}},
      {"/assets/index-C8U66rNh.js", kUiDist / "assets/index-C8U66rNh.js", {}},
      {"/assets/index-C79vg7re.css", kUiDist / "assets/index-C79vg7re.css", {}},
      {"/assets/code-editor-Hc4q8ZrT.js", kUiDist / "assets/code-editor-Hc4q8ZrT.js", {}},
      {"/lumet.svg", kSources / "lumet.svg", {}},
      {"/logo_ostrelan.png", kSources / "logo_ostrelan.png", {}},
      {"/assets/logo-ostrelan-Ch1yH3xT.png", kUiDist / "assets/logo-ostrelan-Ch1yH3xT.png",
       kSources / "images/logo-ostrelan.png"},
      {"/assets/ostrelan-card-Dv_4yE8j.png", kUiDist / "assets/ostrelan-card-Dv_4yE8j.png",
       kSources / "images/ostrelan-card.png"},
      {"/assets/github-DkTr3Tul.png", kUiDist / "assets/github-DkTr3Tul.png", kSources / "images/github.png"},
  };
}

TEST(PackagedAssets, HoldsExactlyTheTenKeys) {
  std::vector<std::string> keys;
  for (std::string_view key : AssetMap::packaged().keys()) keys.emplace_back(key);
  std::sort(keys.begin(), keys.end());
  std::vector<std::string> expected;
  for (const Source& source : expected_sources()) expected.push_back(source.key);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(keys, expected);
}

TEST(PackagedAssets, EveryKeyDecompressesToItsSourceBytes) {
  for (const Source& source : expected_sources()) {
    SCOPED_TRACE(source.key);
    const fs::path file = fs::exists(source.primary) || source.fallback.empty() ? source.primary : source.fallback;
    const std::string expected = read_file(file);
    ASSERT_FALSE(expected.empty());
    const auto bytes = AssetMap::packaged().get(source.key);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(*bytes, expected);
    // When the build emitted an image it must be the source file unchanged.
    if (!source.fallback.empty() && fs::exists(source.primary)) {
      EXPECT_EQ(read_file(source.fallback), expected);
    }
  }
}

TEST(PackagedAssets, TextIsStoredCompressed) {
  for (const PackedAsset& entry : packaged_assets()) {
    if (!entry.key.ends_with(".js") && !entry.key.ends_with(".css") && !entry.key.ends_with(".html")) continue;
    SCOPED_TRACE(entry.key);
    const auto raw = AssetMap::packaged().get(entry.key);
    ASSERT_TRUE(raw.has_value());
    EXPECT_LT(entry.size * 2, raw->size());
  }
}

TEST(PackagedAssets, EveryReferencedAssetIsPackaged) {
  const AssetMap& map = AssetMap::packaged();
  std::set<std::string> referenced;
  const std::regex asset_reference(R"(/assets/[A-Za-z0-9_.-]+)");
  for (const char* key : {"/index.html", "/assets/index-C8U66rNh.js", "/assets/index-C79vg7re.css"}) {
    const std::string text = map.get(key).value_or("");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), asset_reference); it != std::sregex_iterator();
         ++it) {
      referenced.insert(it->str());
    }
  }
  EXPECT_TRUE(referenced.contains("/assets/index-C8U66rNh.js"));
  EXPECT_TRUE(referenced.contains("/assets/index-C79vg7re.css"));
  // The body editors' script is loaded from the script, by a name relative to its own.
  EXPECT_NE(map.get("/assets/index-C8U66rNh.js").value_or("").find(R"(import("./code-editor-Hc4q8ZrT.js"))"),
            std::string::npos);
  for (const std::string& reference : referenced) EXPECT_TRUE(map.contains(reference)) << reference;

  const std::string entry = *map.get("/index.html");
  EXPECT_NE(entry.find(R"(href="/lumet.svg")"), std::string::npos);
  EXPECT_NE(entry.find(R"(<div id="root"></div>)"), std::string::npos);
  const std::string splash = *map.get("/splashscreen.html");
  EXPECT_NE(splash.find(R"(src="./logo_ostrelan.png")"), std::string::npos);
  EXPECT_TRUE(map.contains("/logo_ostrelan.png"));
}

TEST(WindowIcon, IsTheSourceImageWithOpaqueAndClearPixels) {
  const std::string source = read_file(kSources / "images/window-icon.rgba");
  ASSERT_EQ(source.size(), kWindowIconBytes);
  const std::string packed(reinterpret_cast<const char*>(window_icon_rgba()), kWindowIconBytes);
  EXPECT_EQ(packed, source);
  int opaque = 0, clear = 0;
  for (size_t i = 3; i < kWindowIconBytes; i += 4) {
    const auto alpha = static_cast<unsigned char>(packed[i]);
    opaque += alpha == 255;
    clear += alpha == 0;
  }
  EXPECT_GT(opaque, 32 * 32 / 2);  // the tile fills most of the square
  EXPECT_GT(clear, 0);             // its rounded corners are see-through
}

}  // namespace
}  // namespace ostrelan::assets
