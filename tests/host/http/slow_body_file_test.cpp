// A body file on a slow disk: its reads are held by a hook standing in for the disk, and the I/O
// thread must go on driving every other call meanwhile; the upload still arrives whole, a file
// cut short while it waits still fails the call, and a cancel or a time limit ends the upload and
// its reader without waiting for the disk.
#include <glib.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "call_command.h"
#include "http/body_file.h"
#include "server_process.h"

namespace ostrelan::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::uint64_t kMiB = 1 << 20;

std::string sha256(const std::string& bytes) {
  gchar* hex =
      g_compute_checksum_for_data(G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
  std::string out = hex;
  g_free(hex);
  return out;
}

// The threads of this process now.
int thread_count() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("Threads:")) return std::stoi(line.substr(8));
  return -1;
}

// The disk: every read of a body file from `held_from` on waits until the test opens the gate,
// and each read takes `per_read` besides. Installed for the test's life; opened and removed at
// its end, whatever happened, so no reader is left waiting.
class SlowDisk {
 public:
  SlowDisk(std::uint64_t held_from, std::chrono::milliseconds per_read) {
    http::set_body_file_read_hook([this, held_from, per_read](std::uint64_t offset) {
      std::this_thread::sleep_for(per_read);
      if (offset < held_from) return;
      std::unique_lock lock(mutex_);
      held_ = true;
      changed_.notify_all();
      changed_.wait(lock, [&] { return open_; });
    });
  }
  ~SlowDisk() {
    open();
    http::set_body_file_read_hook(nullptr);
  }
  // Whether a read has reached the held part of a file within ten seconds.
  bool wait_held() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, 10s, [&] { return held_; });
  }
  void open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool held_ = false;
  bool open_ = false;
};

class SlowBodyFile : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (const char* name :
         {"ALL_PROXY", "all_proxy", "HTTP_PROXY", "http_proxy", "HTTPS_PROXY", "https_proxy", "NO_PROXY", "no_proxy"})
      unsetenv(name);
    server_ = new ServerProcess();
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    setenv("SSL_CERT_FILE", server_->ca_file().c_str(), 1);
    unsetenv("SSL_CERT_DIR");
    folder_ = fs::temp_directory_path() / ("ostrelan-slow-body-file-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string write_file(const std::string& name, std::size_t size, std::string* bytes) {
    std::string data(size, '\0');
    std::mt19937 random(11);
    for (char& c : data) c = static_cast<char>(random() & 0xff);
    std::string path = (folder_ / name).string();
    std::ofstream(path, std::ios::binary).write(data.data(), static_cast<std::streamsize>(data.size()));
    *bytes = std::move(data);
    return path;
  }

  // `target` is a path on the plain server or a whole URL.
  static std::future<Answer> start_upload(const std::string& target, const std::string& file, Json extra = {}) {
    const std::string url = target.starts_with("/") ? server_->plain(target) : target;
    Json args = {{"method", "POST"}, {"url", url}, {"bodyFile", file}};
    for (const auto& [key, value] : extra.items()) args[key] = value;
    return start_command(
        [](http::IoLoop& loop, const Json& a, Reply reply) {
          http::make_http_request_command(loop, a, std::move(reply), nullptr, /*may_send_files=*/true);
        },
        args);
  }
  static Json last(const std::string& id) {
    Answer a = call({{"method", "GET"}, {"url", server_->plain("/last?id=" + id)}, {"headers", Json::object()}});
    EXPECT_TRUE(a.ok) << a.value.dump();
    return a.ok ? Json::parse(a.value["body"].get<std::string>()) : Json();
  }
  static bool ready(std::future<Answer>& f, std::chrono::seconds within) {
    return f.wait_for(within) == std::future_status::ready;
  }

  fs::path folder_;
  static ServerProcess* server_;
};
ServerProcess* SlowBodyFile::server_ = nullptr;

// Over HTTP/1.1 to the plain server, which records what it got, and over HTTP/2, whose server
// answers with what it got.
TEST_F(SlowBodyFile, OtherCallsGoOnWhileTheDiskHoldsAReadAndTheFileStillArrivesWhole) {
  std::string bytes;
  std::string file = write_file("slow.bin", 3 * kMiB + 5, &bytes);
  const std::string h2 = "https://127.0.0.1:" + std::to_string(server_->port("h2")) + "/upload";
  for (const std::string& target : {server_->plain("/echo?id=slow"), h2}) {
    SCOPED_TRACE(target);
    SlowDisk disk(kMiB, 2ms);  // the first MiB goes out, then the disk stalls
    auto slow = start_upload(target, file);
    ASSERT_TRUE(disk.wait_held()) << "the upload never read past its first MiB";

    // A plain call and a text upload, while a read of the file is stalled.
    auto plain = start_call({{"method", "GET"}, {"url", server_->plain("/status/200")}});
    auto text = start_call({{"method", "PUT"}, {"url", server_->plain("/echo?id=meanwhile")}, {"body", "beside"}});
    ASSERT_TRUE(ready(plain, 10s)) << "a call waited for another call's disk";
    ASSERT_TRUE(ready(text, 10s)) << "a call waited for another call's disk";
    EXPECT_TRUE(plain.get().ok);
    EXPECT_TRUE(text.get().ok);
    EXPECT_EQ(last("meanwhile")["body_sha256"], sha256("beside"));
    EXPECT_FALSE(ready(slow, 0s)) << "the slow upload answered before its file was read";

    disk.open();
    Answer a = wait_answer(slow);
    ASSERT_TRUE(a.ok) << a.value.dump();
    Json seen = target == h2 ? Json::parse(a.value["body"].get<std::string>()) : last("slow");
    EXPECT_EQ(seen["body_length"], bytes.size());
    EXPECT_EQ(seen["body_sha256"], sha256(bytes));
    if (target == h2) {
      EXPECT_EQ(seen["version"], "2.0");
    }
  }
}

TEST_F(SlowBodyFile, AFileCutShortWhileItsReadWaitsFailsTheCall) {
  std::string bytes;
  std::string file = write_file("cut.bin", 3 * kMiB, &bytes);
  SlowDisk disk(2 * kMiB, 0ms);
  auto upload = start_upload("/echo?id=cut", file);
  ASSERT_TRUE(disk.wait_held());
  fs::resize_file(file, 2 * kMiB);
  disk.open();
  Answer a = wait_answer(upload);
  ASSERT_FALSE(a.ok);
  EXPECT_EQ(a.error(), "error sending request for url (" + server_->plain("/echo?id=cut") + "): the body file " + file +
                           " ended before its " + std::to_string(3 * kMiB) +
                           " bytes were sent: it changed while it was sent");
}

// The disk takes a quarter of a second a read, so the whole file would take seconds: a cancel and
// a time limit end the call long before, and leave no reader thread behind.
TEST_F(SlowBodyFile, ACancelOrATimeLimitEndsTheUploadAndItsReaderAtOnce) {
  std::string bytes;
  std::string file = write_file("long.bin", 16 * kMiB, &bytes);
  struct Case {
    const char* what;
    Json options;
    std::string error;
  };
  const std::string target = server_->plain("/echo?id=ended");
  const Case cases[] = {
      {"cancel", {{"requestId", "slow-upload"}}, "request cancelled for url (" + target + ")"},
      {"time limit", {{"timeoutMs", 600}}, "request timed out after 600 ms for url (" + target + ")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SlowDisk disk(kMiB, 250ms);
    const int threads_before = thread_count();
    auto started = std::chrono::steady_clock::now();
    auto upload = start_upload("/echo?id=ended", file, c.options);
    if (c.options.contains("requestId")) {
      ASSERT_TRUE(disk.wait_held());
      disk.open();  // still a quarter of a second a read
      EXPECT_TRUE(cancel_call({{"requestId", "slow-upload"}}).ok);
    } else {
      disk.open();
    }
    Answer a = wait_answer(upload);
    auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    ASSERT_FALSE(a.ok);
    EXPECT_EQ(a.error(), c.error);
    EXPECT_LT(took.count(), 3000);
    EXPECT_EQ(thread_count(), threads_before) << "a reader outlived its upload";
  }
}

}  // namespace
}  // namespace ostrelan::testing
