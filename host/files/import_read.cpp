#include "files/import_read.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "files/error_text.h"
#include "glib/owned.h"

namespace ostrelan::files {
namespace {

struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

std::string base_name(const std::string& path) {
  glib::Text name(g_path_get_basename(path.c_str()));
  return name.get();
}

[[noreturn]] void fail_reading(const std::string& path, int error) {
  throw std::runtime_error(errors::could_not_read(path, std::strerror(error)));
}

std::string read_whole(const std::string& path) {
  // O_NONBLOCK: opening a named pipe would otherwise wait for a writer; it is refused below.
  Descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
  if (file.fd < 0) fail_reading(path, errno);
  struct stat info {};
  if (::fstat(file.fd, &info) != 0) fail_reading(path, errno);
  if (!S_ISREG(info.st_mode)) throw std::runtime_error(errors::could_not_read(path, "it is not a regular file"));
  const auto size = static_cast<std::uint64_t>(info.st_size);
  if (size > kImportFileLimit)
    throw std::runtime_error(errors::too_large_to_import(base_name(path), size, kImportFileLimit));

  std::string bytes;
  bytes.resize(size);
  std::size_t done = 0;
  // A file that grows while it is read is read up to the size it had; one that shrinks, to its end.
  while (done < size) {
    ssize_t got = ::read(file.fd, bytes.data() + done, size - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) fail_reading(path, errno);
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  bytes.resize(done);
  return bytes;
}

}  // namespace

Json read_import_files(const std::vector<std::string>& paths) {
  Json files = Json::array();
  for (const std::string& path : paths) {
    std::string bytes = read_whole(path);
    glib::Text encoded(g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size()));
    files.push_back({{"name", base_name(path)}, {"path", path}, {"bytes", encoded.get()}});
  }
  return files;
}

}  // namespace ostrelan::files
