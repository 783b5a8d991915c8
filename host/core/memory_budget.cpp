/*
 * A lock-free counter of bytes in use against a fixed limit, with Share objects that grow and
 * shrink their part of it and return it when destroyed.
 */
#include "core/memory_budget.h"

#include <utility>

namespace ostrelan {

MemoryBudget& large_data_budget() {
  static MemoryBudget budget(kLargeDataMiB << 20);
  return budget;
}

bool MemoryBudget::take(std::size_t bytes) {
  std::size_t used = used_.load();
  do {
    // Written so it cannot overflow: with limit 100 and 90 used, taking 20 fails since 90 > 80.
    if (bytes > limit_ || used > limit_ - bytes) return false;
  } while (!used_.compare_exchange_weak(used, used + bytes));
  return true;
}

MemoryBudget::Share::Share(Share&& other) noexcept : budget_(other.budget_), bytes_(std::exchange(other.bytes_, 0)) {}

MemoryBudget::Share& MemoryBudget::Share::operator=(Share&& other) noexcept {
  if (this != &other) {
    resize(0);
    budget_ = other.budget_;
    bytes_ = std::exchange(other.bytes_, 0);
  }
  return *this;
}

bool MemoryBudget::Share::resize(std::size_t bytes) {
  if (!budget_) {
    bytes_ = bytes;
    return true;
  }
  if (bytes > bytes_ && !budget_->take(bytes - bytes_)) return false;
  if (bytes < bytes_) budget_->give_back(bytes_ - bytes);
  bytes_ = bytes;
  return true;
}

}  // namespace ostrelan
