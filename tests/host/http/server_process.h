// Starts test_server.mjs under Node in a scratch folder and reads the ports it listens on.
// The server stops when this object goes (its input closes and it is signalled), or by itself
// after ten minutes.
#pragma once
#include <sys/types.h>

#include <string>

#include "core/json.h"

namespace ostrelan::testing {

class ServerProcess {
 public:
  ServerProcess();
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  int port(const std::string& name) const { return info_.at(name).get<int>(); }
  std::string ca_file() const { return info_.at("ca").get<std::string>(); }
  // "http://127.0.0.1:<plain port><path>"
  std::string plain(const std::string& path) const;

 private:
  pid_t pid_ = -1;
  int stdin_fd_ = -1;
  std::string dir_;
  Json info_;
};

}  // namespace ostrelan::testing
