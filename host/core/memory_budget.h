// One budget for the large things the process holds on a caller's behalf: response bodies while
// they arrive and are decoded, and the strings kept for a page to take in pieces. Each body has
// a cap of its own; the budget bounds their sum, so ten large responses at once cannot take the
// machine's memory. A holder takes a share, grows it before it allocates, and gives it back by
// letting the share go.
//
// Thread-safe: shares are taken and grown from the I/O thread, the workers and the main thread.
#pragma once
#include <atomic>
#include <cstddef>

namespace ostrelan {

class MemoryBudget {
 public:
  explicit MemoryBudget(std::size_t limit_bytes) : limit_(limit_bytes) {}
  MemoryBudget(const MemoryBudget&) = delete;
  MemoryBudget& operator=(const MemoryBudget&) = delete;

  std::size_t limit() const { return limit_; }
  std::size_t in_use() const { return used_.load(); }

  class Share {
   public:
    Share() = default;
    explicit Share(MemoryBudget& budget) : budget_(&budget) {}
    Share(Share&& other) noexcept;
    Share& operator=(Share&& other) noexcept;
    ~Share() { resize(0); }

    // Makes the share exactly `bytes`; false (and unchanged) when growing it would pass the
    // budget's limit. Shrinking always succeeds. A share of no budget grows without limit.
    bool resize(std::size_t bytes);
    std::size_t size() const { return bytes_; }

   private:
    MemoryBudget* budget_ = nullptr;
    std::size_t bytes_ = 0;
  };

 private:
  bool take(std::size_t bytes);
  void give_back(std::size_t bytes) { used_.fetch_sub(bytes); }

  const std::size_t limit_;
  std::atomic<std::size_t> used_{0};
};

// The process's budget: 1 GiB for bodies in flight and kept strings together.
inline constexpr std::size_t kLargeDataMiB = 1024;
MemoryBudget& large_data_budget();

}  // namespace ostrelan
