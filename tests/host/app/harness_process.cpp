/*
 * Starts the harness binary with posix_spawn and joins its standard input and output to this
 * object through two pipes. Its HOME and XDG_CONFIG_HOME point into a fresh folder under /tmp,
 * which the destructor removes. send writes whole lines to the child. next_answer reads the other
 * pipe into buffered_ until a newline appears, then parses the text before it as one JSON answer.
 * wait_exit reaps the child and records its resource use; after that pid_ is -1, so the destructor
 * skips the kill and wait it otherwise does after closing both pipe ends.
 */
#include "harness_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <vector>

extern char** environ;

namespace ostrelan::testing {
namespace {

using Clock = std::chrono::steady_clock;

// The current environment with the configuration and home folders moved into `dir`.
std::vector<std::string> child_environment(const std::string& dir) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string_view entry(*e);
    // Any existing entries for these two names are dropped, so each appears exactly once, with the
    // values appended below.
    if (entry.starts_with("XDG_CONFIG_HOME=") || entry.starts_with("HOME=")) continue;
    env.emplace_back(entry);
  }
  // For a folder such as /tmp/ostrelan-harness-a1B2c3 this gives
  // /tmp/ostrelan-harness-a1B2c3/config; the constructor creates only the home folder.
  env.push_back("XDG_CONFIG_HOME=" + dir + "/config");
  env.push_back("HOME=" + dir + "/home");
  return env;
}

}  // namespace

HarnessProcess::HarnessProcess() {
  // mkdtemp replaces the six X's in place, so the template must be a writable array.
  char dir_template[] = "/tmp/ostrelan-harness-XXXXXX";
  if (!mkdtemp(dir_template)) throw std::runtime_error("cannot make a scratch folder");
  dir_ = dir_template;
  std::filesystem::create_directories(dir_ + "/home");

  int in[2], out[2];
  // O_CLOEXEC keeps all four ends out of the child; the dup2 copies on 0 and 1 do not carry the
  // flag, so only those reach the harness.
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  std::string binary = OSTRELAN_INVOKE;
  char* argv[] = {binary.data(), nullptr};
  std::vector<std::string> env = child_environment(dir_);
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  // Standard error is not redirected, so the harness writes its errors where the test does.
  int rc = posix_spawn(&pid_, binary.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // Closing the child's ends here lets the read end see end of file when the child exits, and lets
  // the child see end of input when in_fd_ closes.
  close(in[0]);
  close(out[1]);
  in_fd_ = in[1];
  out_fd_ = out[0];
  // The descriptors are stored before this check, but the destructor does not run when the
  // constructor throws.
  if (rc != 0) throw std::runtime_error("cannot start " + binary);
  // A harness that dies must not kill the test with SIGPIPE on the next write.
  signal(SIGPIPE, SIG_IGN);
}

HarnessProcess::~HarnessProcess() {
  close_input();
  if (out_fd_ >= 0) close(out_fd_);
  if (pid_ > 0) {
    // SIGKILL ends a child that is still running; waitpid then reaps it.
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  std::error_code ignored;
  // The error_code overload keeps remove_all from throwing out of the destructor.
  std::filesystem::remove_all(dir_, ignored);
}

bool HarnessProcess::send(std::string_view line) {
  std::string text(line);
  text += '\n';
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(in_fd_, text.data() + done, text.size() - done);
    // A short write only advances done, and EINTR retries; any other failure returns false.
    // Because SIGPIPE is ignored, this includes a closed reader.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

void HarnessProcess::close_input() {
  if (in_fd_ >= 0) close(in_fd_);
  // Setting -1 makes later calls, including the destructor's, do nothing.
  in_fd_ = -1;
}

std::optional<Json> HarnessProcess::next_answer(std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  for (;;) {
    // Only what came since the last look is searched, so a line of hundreds of megabytes is read
    // in time linear in its length.
    if (auto end = buffered_.find('\n', scanned_); end != std::string::npos) {
      std::optional<Json> answer(std::in_place, Json::parse(std::string_view(buffered_).substr(0, end)));
      // The parsed line and its newline are dropped; the rest has not been searched yet, so
      // scanning restarts at 0.
      buffered_.erase(0, end + 1);
      scanned_ = 0;
      return answer;
    }
    scanned_ = buffered_.size();
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // The remaining time is rounded down, so less than 1 ms left counts as expired.
    if (left.count() <= 0) return std::nullopt;
    pollfd pfd{out_fd_, POLLIN, 0};
    // A timeout or a poll error loops back to the deadline check.
    if (poll(&pfd, 1, static_cast<int>(left.count())) <= 0) continue;
    char buf[1 << 16];
    ssize_t n = read(out_fd_, buf, sizeof buf);
    // 0 means the child closed its output; a partial line left in buffered_ is never returned.
    if (n <= 0) return std::nullopt;
    buffered_.append(buf, static_cast<size_t>(n));
  }
}

std::optional<HarnessProcess::Exit> HarnessProcess::wait_exit(std::chrono::milliseconds limit) {
  const auto start = Clock::now();
  for (;;) {
    int status = 0;
    rusage usage{};
    // WNOHANG makes wait4 return 0 while the child runs, so it is polled every 10 ms.
    pid_t done = wait4(pid_, &status, WNOHANG, &usage);
    if (done == pid_) {
      pid_ = -1;
      Exit exit;
      if (WIFEXITED(status)) exit.status = WEXITSTATUS(status);
      if (WIFSIGNALED(status)) exit.signal = WTERMSIG(status);
      // ru_maxrss is in kibibytes on Linux.
      exit.peak_rss_kib = usage.ru_maxrss;
      exit.after_wait = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
      return exit;
    }
    // A wait can overrun limit by about one 10 ms sleep.
    if (Clock::now() - start > limit) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace ostrelan::testing
