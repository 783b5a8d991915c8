// A user's file sent as a request body: opened once when the call is made, then read in pieces by
// each hop that sends it (a redirect that keeps the body reads it again from the start), so the
// page never holds its bytes. The reading is done off the I/O thread (body_file_upload.h).
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace ostrelan::http {

class BodyFile {
 public:
  // The regular file at `path`, or an error text that names it and the reason: "cannot read the
  // body file /tmp/a.bin: No such file or directory". `path` must be absolute.
  static std::shared_ptr<const BodyFile> open(const std::string& path, std::string& error);

  ~BodyFile();
  BodyFile(const BodyFile&) = delete;
  BodyFile& operator=(const BodyFile&) = delete;

  const std::string& path() const { return path_; }
  // Taken when the file was opened; that many bytes are announced and sent.
  std::uint64_t size() const { return size_; }
  // "cannot read the body file <path>: <reason>": how a failure to read it is told.
  std::string cannot_read(const char* reason) const;
  // Up to `n` bytes from `offset` into `out`; how many were read, 0 at the end, or -1 on a read
  // error (errno set). Safe from any thread: reads never move a shared position.
  long long read_at(char* out, std::size_t n, std::uint64_t offset) const;

 private:
  BodyFile(std::string path, int fd, std::uint64_t size) : path_(std::move(path)), fd_(fd), size_(size) {}

  std::string path_;
  int fd_;
  std::uint64_t size_;
};

// For tests only: `hook` runs before every read of a body file's bytes, on the thread that reads
// them, with the offset it reads from; it stands in for a slow disk by holding the read. Empty
// (the default) to read at once.
void set_body_file_read_hook(std::function<void(std::uint64_t offset)> hook);

}  // namespace ostrelan::http
