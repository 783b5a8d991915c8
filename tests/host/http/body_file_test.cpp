// A user's file sent as the body (`bodyFile`): its bytes reach the server exactly, a redirect that
// keeps the body sends it whole again, and every way the file or the call can be wrong answers
// one error that says what is wrong, before anything is sent.
#include <glib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "call_command.h"
#include "server_process.h"

namespace ostrelan::testing {
namespace {

namespace fs = std::filesystem;

std::string sha256(const std::string& bytes) {
  gchar* hex =
      g_compute_checksum_for_data(G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
  std::string out = hex;
  g_free(hex);
  return out;
}

// The value of the header `name` (lower case) among the [name, value] lines /echo saw; "" if none.
std::string header(const Json& seen, const std::string& name) {
  for (const Json& line : seen["headers"]) {
    std::string key = line[0].get<std::string>();
    for (char& ch : key) ch = static_cast<char>(g_ascii_tolower(ch));
    if (key == name) return line[1].get<std::string>();
  }
  return "";
}

class BodyFile : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (const char* name : {"ALL_PROXY", "all_proxy", "HTTP_PROXY", "http_proxy", "NO_PROXY", "no_proxy"})
      unsetenv(name);
    server_ = new ServerProcess();
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("ostrelan-body-file-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // A file of `size` bytes of every value, in an order no encoding step would keep by chance.
  std::string write_file(const std::string& name, std::size_t size, std::string* bytes = nullptr) {
    std::string data(size, '\0');
    std::mt19937 random(7);
    for (char& c : data) c = static_cast<char>(random() & 0xff);
    std::string path = (folder_ / name).string();
    std::ofstream(path, std::ios::binary).write(data.data(), static_cast<std::streamsize>(data.size()));
    if (bytes) *bytes = std::move(data);
    return path;
  }

  static Answer send(const std::string& method, const std::string& path, const std::string& file,
                     Json headers = Json::object()) {
    auto future = start_command(
        [](http::IoLoop& loop, const Json& a, Reply reply) {
          http::make_http_request_command(loop, a, std::move(reply), nullptr, /*may_send_files=*/true);
        },
        {{"method", method}, {"url", server_->plain(path)}, {"headers", headers}, {"bodyFile", file}});
    return wait_answer(future);
  }
  // What /echo?id=<id> last received.
  static Json last(const std::string& id) {
    Answer a = call({{"method", "GET"}, {"url", server_->plain("/last?id=" + id)}, {"headers", Json::object()}});
    EXPECT_TRUE(a.ok) << a.value.dump();
    return a.ok ? Json::parse(a.value["body"].get<std::string>()) : Json();
  }

  fs::path folder_;
  static ServerProcess* server_;
};
ServerProcess* BodyFile::server_ = nullptr;

TEST_F(BodyFile, TheFilesBytesReachTheServerExactly) {
  struct Case {
    const char* method;
    std::size_t size;
    Json headers;
  };
  const Case cases[] = {
      {"POST", 3 * 1024 * 1024 + 17, Json::object()},  // larger than any one read
      {"PUT", 1, {{"Content-Type", "image/png"}}},
      {"PATCH", 0, Json::object()},  // an empty file is a zero-length body, announced as such
      {"POST", 4096, {{"Content-Length", "4096"}}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + std::to_string(c.size));
    std::string bytes;
    std::string path = write_file("body-" + std::to_string(n) + ".bin", c.size, &bytes);
    std::string id = "file-" + std::to_string(n++);
    Answer a = send(c.method, "/echo?id=" + id, path, c.headers);
    ASSERT_TRUE(a.ok) << a.value.dump();
    Json seen = last(id);
    EXPECT_EQ(seen["method"], c.method);
    EXPECT_EQ(seen["body_length"], c.size);
    EXPECT_EQ(seen["body_sha256"], sha256(bytes));
    EXPECT_EQ(header(seen, "content-length"), std::to_string(c.size));
    // The type is the caller's to give; the host adds none of its own.
    EXPECT_EQ(header(seen, "content-type"), c.headers.value("Content-Type", ""));
  }
}

TEST_F(BodyFile, ARedirectThatKeepsTheBodySendsTheWholeFileAgain) {
  std::string bytes;
  std::string path = write_file("again.bin", 300 * 1024, &bytes);
  for (const char* code : {"307", "308"}) {
    SCOPED_TRACE(code);
    std::string id = std::string("kept-") + code;
    Answer a = send("POST", "/to?code=" + std::string(code) + "&location=/echo%3Fid%3D" + id, path);
    ASSERT_TRUE(a.ok) << a.value.dump();
    Json seen = last(id);
    EXPECT_EQ(seen["method"], "POST");
    EXPECT_EQ(seen["body_sha256"], sha256(bytes));
  }
  // A 303 turns the call into a GET without a body.
  Answer a = send("POST", "/to?code=303&location=/echo%3Fid%3Ddropped", path);
  ASSERT_TRUE(a.ok) << a.value.dump();
  Json seen = last("dropped");
  EXPECT_EQ(seen["method"], "GET");
  EXPECT_EQ(seen["body_length"], 0);
}

TEST_F(BodyFile, AFileThatCannotBeSentIsOneClearErrorAndNothingGoesOut) {
  std::string file = write_file("small.bin", 10);
  std::string missing = (folder_ / "gone.bin").string();
  struct Case {
    std::string path;
    Json headers;
    std::string error;
  };
  const Case cases[] = {
      {missing, Json::object(), "cannot read the body file " + missing + ": No such file or directory"},
      {folder_.string(), Json::object(), "cannot read the body file " + folder_.string() + ": it is a folder"},
      {"small.bin", Json::object(), "cannot read the body file small.bin: the path is not absolute"},
      {file, {{"Content-Length", "11"}}, ""},  // the file's own length frames the request
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Answer a = send("POST", "/echo?id=refused", c.path, c.headers);
    EXPECT_FALSE(a.ok);
    if (!c.error.empty()) {
      EXPECT_EQ(a.value, c.error);
    }
  }
  EXPECT_TRUE(last("refused").is_null());

  // One body: text and a file together are refused, and so is a caller without the grant.
  auto refused = [&](Json args, bool may_send_files) {
    auto future = start_command(
        [may_send_files](http::IoLoop& loop, const Json& a, Reply reply) {
          http::make_http_request_command(loop, a, std::move(reply), nullptr, may_send_files);
        },
        args);
    return wait_answer(future);
  };
  Json both = {{"method", "POST"}, {"url", server_->plain("/echo?id=refused")}, {"body", "x"}, {"bodyFile", file}};
  EXPECT_EQ(refused(both, true).value, "a request has one body: give body or bodyFile, not both");
  both.erase("body");
  EXPECT_EQ(refused(both, false).value, "this window may not send a file as the body");
  EXPECT_TRUE(last("refused").is_null());
}

}  // namespace
}  // namespace ostrelan::testing
