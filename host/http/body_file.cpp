#include "http/body_file.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace ostrelan::http {
namespace {

std::string cannot_read(const std::string& path, const char* reason) {
  return "cannot read the body file " + path + ": " + reason;
}

}  // namespace

std::shared_ptr<const BodyFile> BodyFile::open(const std::string& path, std::string& error) {
  if (path.empty() || path.front() != '/') {
    error = cannot_read(path, "the path is not absolute");
    return nullptr;
  }
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    error = cannot_read(path, std::strerror(errno));
    return nullptr;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    error = cannot_read(path, S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a regular file");
    ::close(fd);
    return nullptr;
  }
  return std::shared_ptr<const BodyFile>(new BodyFile(path, fd, static_cast<std::uint64_t>(info.st_size)));
}

BodyFile::~BodyFile() { ::close(fd_); }

long long BodyFile::read_at(char* out, std::size_t n, std::uint64_t offset) const {
  for (;;) {
    ssize_t got = ::pread(fd_, out, n, static_cast<off_t>(offset));
    if (got >= 0 || errno != EINTR) return got;
  }
}

std::size_t BodyFileCursor::read(char* buffer, std::size_t size, std::size_t count, void* self) {
  auto* cursor = static_cast<BodyFileCursor*>(self);
  const std::uint64_t left = cursor->file->size() - cursor->offset;
  const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(size * count, left));
  if (wanted == 0) return 0;
  long long got = cursor->file->read_at(buffer, wanted, cursor->offset);
  // A file cut shorter since it was opened cannot deliver the length announced: fail the hop
  // rather than send a truncated body as if it were whole.
  if (got <= 0) {
    cursor->failed = true;
    return CURL_READFUNC_ABORT;
  }
  cursor->offset += static_cast<std::uint64_t>(got);
  return static_cast<std::size_t>(got);
}

int BodyFileCursor::seek(void* self, long long offset, int origin) {
  auto* cursor = static_cast<BodyFileCursor*>(self);
  if (origin != SEEK_SET || offset < 0 || static_cast<std::uint64_t>(offset) > cursor->file->size())
    return CURL_SEEKFUNC_CANTSEEK;
  cursor->offset = static_cast<std::uint64_t>(offset);
  return CURL_SEEKFUNC_OK;
}

}  // namespace ostrelan::http
