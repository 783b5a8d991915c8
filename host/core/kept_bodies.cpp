/*
 * Holds raw bodies by key, each as a copied string in memory or as an unlinked temporary file read
 * with pread. keep reserves budget room under the lock, makes the copy or writes the file with the
 * lock released, then swaps the result into the map. Readers take a shared_ptr to the Body under
 * the lock and read after releasing it, so a body forgotten meanwhile stays readable until they
 * finish. in_memory_ counts only bodies marked counted.
 */
#include "core/kept_bodies.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>
#include <system_error>

namespace ostrelan {

struct KeptBodies::Body {
  std::shared_ptr<const std::string> bytes;  // in memory, when fd < 0
  int fd = -1;                               // an unlinked temporary file holding `size` bytes
  std::uint64_t size = 0;
  bool counted = false;  // a copy of its own, counted in the memory budget
  ~Body() {
    if (fd >= 0) ::close(fd);
  }
};

namespace {

// Loops because write may take fewer bytes than asked; retries on EINTR and returns false on any
// other error, leaving errno for the caller.
bool write_all(int fd, const char* data, std::size_t n) {
  while (n > 0) {
    ssize_t written = ::write(fd, data, n);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    n -= static_cast<std::size_t>(written);
  }
  return true;
}

// A file no other process can name: O_TMPFILE where the file system has it, else a fresh name
// removed at once.
int anonymous_file(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
  std::string name = folder + "/ostrelan-body-XXXXXX";
  fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd >= 0) ::unlink(name.c_str());
  return fd;
}

std::string temporary_folder() {
  std::error_code error;
  auto folder = std::filesystem::temp_directory_path(error);  // TMPDIR, else /tmp
  return error ? "/tmp" : folder.string();
}

}  // namespace

KeptBodies::KeptBodies(std::size_t memory_budget, std::string spill_folder)
    : memory_budget_(memory_budget),
      spill_folder_(spill_folder.empty() ? temporary_folder() : std::move(spill_folder)) {}

KeptBodies::~KeptBodies() = default;

std::shared_ptr<const KeptBodies::Body> KeptBodies::spill(std::string_view bytes) const {
  int fd = anonymous_file(spill_folder_);
  if (fd < 0) return nullptr;
  auto body = std::make_shared<Body>();
  body->fd = fd;
  body->size = bytes.size();
  // On a failed write the local body is destroyed on return, which closes the partly written file.
  if (!write_all(fd, bytes.data(), bytes.size())) return nullptr;
  return body;
}

bool KeptBodies::keep(const std::string& key, std::string_view bytes) {
  // Dropping the old body first means a keep that fails leaves the key empty, and the listener is
  // told even then.
  forget(key);
  bool in_memory = false;
  {
    std::lock_guard lock(mutex_);
    // Free room is the budget less what is counted, clamped at zero: with a 64 MiB budget and 60
    // MiB counted, a 5 MiB body does not fit and is spilled to a file.
    if (bytes.size() <= memory_budget_ - std::min(in_memory_, memory_budget_)) {
      in_memory_ += bytes.size();  // counted now, so two bodies kept at once cannot both pass
      in_memory = true;
    }
  }
  std::shared_ptr<const Body> body;
  if (in_memory) {
    try {
      auto held = std::make_shared<Body>();
      held->bytes = std::make_shared<const std::string>(bytes);
      held->size = bytes.size();
      held->counted = true;
      body = std::move(held);
    } catch (const std::bad_alloc&) {
      std::lock_guard lock(mutex_);
      in_memory_ -= bytes.size();
      return false;
    }
  } else {
    body = spill(bytes);  // outside the lock: a large write takes a while
    if (!body) return false;
  }
  std::lock_guard lock(mutex_);
  auto& slot = bodies_[key];
  if (slot && slot->counted) in_memory_ -= slot->size;  // a body kept under the key meanwhile
  slot = std::move(body);
  return true;
}

void KeptBodies::keep_shared(const std::string& key, std::shared_ptr<const std::string> bytes) {
  forget(key);  // what follows the key hears it change, as with keep
  auto body = std::make_shared<Body>();
  // bytes must not be null; its size is read before it is moved into the body.
  body->size = bytes->size();
  body->bytes = std::move(bytes);
  std::shared_ptr<const Body> gone;  // let go outside the lock
  std::lock_guard lock(mutex_);
  auto& slot = bodies_[key];
  if (slot && slot->counted) in_memory_ -= slot->size;
  // gone is declared before the lock guard, so the old body is destroyed only after the mutex is
  // released.
  gone = std::move(slot);
  slot = std::move(body);
}

void KeptBodies::forget(const std::string& key) {
  std::shared_ptr<const Body> gone;  // let go outside the lock
  std::shared_ptr<const ForgetListener> listener;
  {
    std::lock_guard lock(mutex_);
    listener = on_forget_;
    auto it = bodies_.find(key);
    if (it != bodies_.end()) {
      gone = std::move(it->second);
      bodies_.erase(it);
      if (gone->counted) in_memory_ -= gone->size;
    }
  }
  // Called with the lock released, so the listener may use this object again without deadlocking
  // on the mutex.
  if (listener) (*listener)(key);
}

void KeptBodies::on_forget(ForgetListener listener) {
  std::lock_guard lock(mutex_);
  on_forget_ = listener ? std::make_shared<const ForgetListener>(std::move(listener)) : nullptr;
}

std::shared_ptr<const KeptBodies::Body> KeptBodies::find(const std::string& key) const {
  std::lock_guard lock(mutex_);
  auto it = bodies_.find(key);
  return it == bodies_.end() ? nullptr : it->second;
}

std::optional<std::uint64_t> KeptBodies::size(const std::string& key) const {
  auto body = find(key);
  if (!body) return std::nullopt;
  return body->size;
}

std::optional<std::string> KeptBodies::read(const std::string& key, std::uint64_t offset, std::size_t length) const {
  auto body = find(key);
  if (!body) return std::nullopt;
  if (offset >= body->size) return std::string();
  // The length is clamped to what remains: size 10, offset 7, length 100 reads 3 bytes; an offset
  // at or past the end gave an empty string above.
  const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(length, body->size - offset));
  if (body->fd < 0) return body->bytes->substr(static_cast<std::size_t>(offset), n);
  std::string out(n, '\0');
  std::size_t got = 0;
  while (got < n) {
    ssize_t r = ::pread(body->fd, out.data() + got, n - got, static_cast<off_t>(offset + got));
    if (r < 0 && errno == EINTR) continue;
    // A zero-byte read before n bytes means the file holds less than recorded; both that and an
    // error give nullopt.
    if (r <= 0) return std::nullopt;
    got += static_cast<std::size_t>(r);
  }
  return out;
}

std::optional<std::string> KeptBodies::write_to(const std::string& key, int fd) const {
  auto body = find(key);
  if (!body) return std::nullopt;
  if (body->fd < 0) return write_all(fd, body->bytes->data(), body->bytes->size()) ? "" : std::strerror(errno);
  // A file is copied through a 1 MiB buffer, so the whole body is never read into memory at once.
  std::string buffer(std::size_t{1} << 20, '\0');
  for (std::uint64_t offset = 0; offset < body->size;) {
    ssize_t r = ::pread(body->fd, buffer.data(), buffer.size(), static_cast<off_t>(offset));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return r < 0 ? std::strerror(errno) : "the kept body ended early";
    if (!write_all(fd, buffer.data(), static_cast<std::size_t>(r))) return std::strerror(errno);
    offset += static_cast<std::uint64_t>(r);
  }
  return "";
}

std::size_t KeptBodies::in_memory() const {
  std::lock_guard lock(mutex_);
  return in_memory_;
}

}  // namespace ostrelan
