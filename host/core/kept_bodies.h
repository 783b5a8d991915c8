// The raw bytes of the last response of each request the page has open, as received, beside the
// decoded text a call answers: what "Save response" writes and an image preview shows. The page
// names each by a key of its own (the request's id); keeping a new body under a key drops the one
// before, and the page lets a key go when its request is closed. A send that fails keeps nothing
// and drops nothing: the response the page still shows keeps its bytes.
//
// Bodies are held in memory up to a fixed budget in all; a body that would pass it goes to a
// temporary file instead. Such a file is unlinked as soon as it is made, so it is gone when the
// process ends, however it ends. Thread-safe: bodies are kept from the answer builders and read
// from the command workers.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace ostrelan {

class KeptBodies {
 public:
  static constexpr std::size_t kDefaultMemoryBudget = std::size_t{64} << 20;

  // `spill_folder` is where bodies past the budget go: the system's temporary folder by default.
  explicit KeptBodies(std::size_t memory_budget = kDefaultMemoryBudget, std::string spill_folder = "");
  ~KeptBodies();
  KeptBodies(const KeptBodies&) = delete;
  KeptBodies& operator=(const KeptBodies&) = delete;

  // Keeps a copy of `bytes` under `key`, in place of what was kept there. False when it could be
  // kept neither in memory nor in a file (the key then holds nothing).
  bool keep(const std::string& key, std::string_view bytes);
  // Keeps `bytes` themselves under `key`, no copy made, in memory whatever the budget: for bytes
  // another owner holds in memory anyway (the text of a body kept as a tree), which the budget
  // does not count.
  void keep_shared(const std::string& key, std::shared_ptr<const std::string> bytes);
  void forget(const std::string& key);

  // Told the key each time what is kept under it is let go: by forget, and by keep before it
  // keeps the new body (whether or not anything was kept there), so what is kept elsewhere beside
  // a body goes with it. One listener at most; null removes it. Called on the thread that lets go,
  // outside this object's lock.
  using ForgetListener = std::function<void(const std::string& key)>;
  void on_forget(ForgetListener listener);

  std::optional<std::uint64_t> size(const std::string& key) const;
  // Up to `length` bytes from `offset` (fewer at the end); nullopt when nothing is kept under
  // `key` or the file cannot be read.
  std::optional<std::string> read(const std::string& key, std::uint64_t offset, std::size_t length) const;
  // Writes the whole body to the open file `fd`; nullopt when nothing is kept under `key`,
  // otherwise "" on success or the system's reason for the failure.
  std::optional<std::string> write_to(const std::string& key, int fd) const;

  std::size_t in_memory() const;

 private:
  struct Body;
  std::shared_ptr<const Body> find(const std::string& key) const;
  std::shared_ptr<const Body> spill(std::string_view bytes) const;

  const std::size_t memory_budget_;
  const std::string spill_folder_;
  mutable std::mutex mutex_;
  std::map<std::string, std::shared_ptr<const Body>> bodies_;  // guarded by mutex_
  std::size_t in_memory_ = 0;                                  // guarded by mutex_
  std::shared_ptr<const ForgetListener> on_forget_;            // guarded by mutex_
};

}  // namespace ostrelan
