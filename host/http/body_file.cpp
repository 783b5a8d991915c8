#include "http/body_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace ostrelan::http {
namespace {

std::string cannot_read_text(const std::string& path, const char* reason) {
  return "cannot read the body file " + path + ": " + reason;
}

// Read by every upload's reader, set by a test between calls.
std::shared_ptr<const std::function<void(std::uint64_t)>> read_hook;

}  // namespace

void set_body_file_read_hook(std::function<void(std::uint64_t offset)> hook) {
  std::atomic_store(&read_hook,
                    hook ? std::make_shared<const std::function<void(std::uint64_t)>>(std::move(hook)) : nullptr);
}

std::shared_ptr<const BodyFile> BodyFile::open(const std::string& path, std::string& error) {
  if (path.empty() || path.front() != '/') {
    error = cannot_read_text(path, "the path is not absolute");
    return nullptr;
  }
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    error = cannot_read_text(path, std::strerror(errno));
    return nullptr;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    error = cannot_read_text(path, S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a regular file");
    ::close(fd);
    return nullptr;
  }
  return std::shared_ptr<const BodyFile>(new BodyFile(path, fd, static_cast<std::uint64_t>(info.st_size)));
}

BodyFile::~BodyFile() { ::close(fd_); }

std::string BodyFile::cannot_read(const char* reason) const { return cannot_read_text(path_, reason); }

long long BodyFile::read_at(char* out, std::size_t n, std::uint64_t offset) const {
  if (auto hook = std::atomic_load(&read_hook)) (*hook)(offset);
  for (;;) {
    ssize_t got = ::pread(fd_, out, n, static_cast<off_t>(offset));
    if (got >= 0 || errno != EINTR) return got;
  }
}

}  // namespace ostrelan::http
