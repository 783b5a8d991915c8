#include "server_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

extern char** environ;

namespace ostrelan::testing {

ServerProcess::ServerProcess() {
  char dir_template[] = "/tmp/ostrelan-http-XXXXXX";
  if (!mkdtemp(dir_template)) throw std::runtime_error("cannot make a scratch folder");
  dir_ = dir_template;

  int in[2], out[2];
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  std::string script = OSTRELAN_HTTP_TEST_SERVER;
  std::string node = OSTRELAN_NODE;
  char* argv[] = {node.data(), script.data(), dir_.data(), nullptr};
  int rc = posix_spawn(&pid_, node.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  close(out[1]);
  stdin_fd_ = in[1];
  if (rc != 0) throw std::runtime_error("cannot start node");

  // The first line is the JSON description; certificates take a moment, so allow 30 s.
  std::string line;
  pollfd pfd{out[0], POLLIN, 0};
  while (line.find('\n') == std::string::npos) {
    if (poll(&pfd, 1, 30000) <= 0) break;
    char buf[512];
    ssize_t n = read(out[0], buf, sizeof buf);
    if (n <= 0) break;
    line.append(buf, static_cast<size_t>(n));
  }
  close(out[0]);
  if (line.find('\n') == std::string::npos) throw std::runtime_error("test server did not start");
  info_ = Json::parse(line.substr(0, line.find('\n')));
}

ServerProcess::~ServerProcess() {
  if (stdin_fd_ >= 0) close(stdin_fd_);
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

std::string ServerProcess::plain(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port("plain")) + path;
}

}  // namespace ostrelan::testing
