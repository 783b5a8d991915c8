// The HTTP tests' one I/O loop, owned the way the application owns its own (main.cpp): curl's
// global set-up first, the loop built before the first test and stopped after the last, then
// curl's global clean-up.
#include <memory>

#include <gtest/gtest.h>

#include "call_command.h"
#include "http/curl_global.h"

namespace ostrelan::testing {
namespace {

class LoopEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    curl_ = std::make_unique<http::CurlGlobal>();
    loop_ = std::make_unique<http::IoLoop>();
  }
  void TearDown() override {
    loop_->stop();
    loop_.reset();
    curl_.reset();
  }
  http::IoLoop& loop() { return *loop_; }

 private:
  std::unique_ptr<http::CurlGlobal> curl_;
  std::unique_ptr<http::IoLoop> loop_;
};

// GoogleTest owns it from here and runs it around every test of the program.
LoopEnvironment* const environment =
    static_cast<LoopEnvironment*>(::testing::AddGlobalTestEnvironment(new LoopEnvironment));

}  // namespace

http::IoLoop& test_loop() { return environment->loop(); }

}  // namespace ostrelan::testing
