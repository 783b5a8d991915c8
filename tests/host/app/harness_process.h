// Runs the ostrelan-invoke harness as a child process, as the interface tests and benchmarks do:
// lines go to its standard input, answers come back one per line. Its configuration home is a
// fresh temporary folder, never the user's own. Every wait is bounded; the child is killed if it
// is still running when this object goes.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "core/json.h"

namespace ostrelan::testing {

class HarnessProcess {
 public:
  HarnessProcess();
  ~HarnessProcess();
  HarnessProcess(const HarnessProcess&) = delete;
  HarnessProcess& operator=(const HarnessProcess&) = delete;

  // Writes `line` and a newline; false if the harness stopped reading.
  bool send(std::string_view line);
  // Ends the harness's input, as a caller does when it is done.
  void close_input();
  // The next answer line, parsed; nullopt when none came within `limit` or output ended.
  std::optional<Json> next_answer(std::chrono::milliseconds limit = std::chrono::seconds(60));

  struct Exit {
    int status = -1;                          // the exit status, -1 when it ended by a signal
    int signal = 0;                           // the signal that ended it, 0 when it exited
    long peak_rss_kib = 0;                    // its peak resident memory
    std::chrono::milliseconds after_wait{0};  // how long wait_exit waited
  };
  // Waits for the harness to end; nullopt when it is still running after `limit`.
  std::optional<Exit> wait_exit(std::chrono::milliseconds limit);

 private:
  pid_t pid_ = -1;
  int in_fd_ = -1;
  int out_fd_ = -1;
  std::string buffered_;
  std::size_t scanned_ = 0;  // bytes of buffered_ known to hold no line end
  std::string dir_;
};

}  // namespace ostrelan::testing
