/*
 * Keeps each large string under a random id with its piece boundaries, a taken flag per piece, the
 * page it belongs to and a share of the process memory budget. keep first drops stale strings,
 * then evicts the oldest strings until both the store's own cap and the shared budget admit the
 * text; take_piece hands each piece out once to the same page and drops the string after its last
 * piece. Every public method holds mutex_.
 */
#include "core/large_string_store.h"

#include <array>
#include <cstdio>
#include <iterator>
#include <random>
#include <utility>

#include "core/large_strings.h"

namespace ostrelan {
namespace {

// 128 random bits as hex: a page cannot guess what another page was given.
std::string random_id() {
  std::random_device random;
  std::string id;
  for (int i = 0; i < 4; ++i) {
    std::array<char, 9> hex{};
    // Four groups of eight hex digits give the 32-character id.
    std::snprintf(hex.data(), hex.size(), "%08x", static_cast<unsigned>(random()));
    id += hex.data();
  }
  return id;
}

}  // namespace

std::optional<LargeStringStore::Kept> LargeStringStore::keep(std::string&& text, const PageRef& page) {
  std::lock_guard lock(mutex_);
  drop_stale_locked();
  // A text past the cap can never fit, so it is refused before anything is evicted.
  if (page.expired() || text.size() > kMaxKeptBytes) return std::nullopt;
  while (kept_bytes_ + text.size() > kMaxKeptBytes)
    if (!drop_oldest()) return std::nullopt;
  MemoryBudget::Share memory(large_data_budget());
  // The share grows only if the shared budget allows; each eviction destroys a string's share and
  // so returns its bytes, and the loop retries.
  while (!memory.resize(text.size()))
    if (!drop_oldest()) return std::nullopt;

  std::vector<std::size_t> ends = piece_ends(text);
  const std::size_t pieces = ends.size();
  std::string id = random_id();
  kept_bytes_ += text.size();
  held_.emplace(id, Held{std::move(text), std::move(ends), std::vector<bool>(pieces, false), pieces, page, Clock::now(),
                         std::move(memory)});
  return Kept{std::move(id), pieces};
}

std::size_t LargeStringStore::kept_bytes() const {
  std::lock_guard lock(mutex_);
  return kept_bytes_;
}

void LargeStringStore::forget(const std::string& id) {
  std::lock_guard lock(mutex_);
  if (auto it = held_.find(id); it != held_.end()) drop(it);
}

void LargeStringStore::drop(HeldMap::iterator it) {
  kept_bytes_ -= it->second.memory.size();
  held_.erase(it);
}

bool LargeStringStore::drop_oldest() {
  if (held_.empty()) return false;
  auto oldest = held_.begin();
  // A linear scan for the earliest kept_at; among equal times the first found is dropped.
  for (auto it = held_.begin(); it != held_.end(); ++it)
    if (it->second.kept_at < oldest->second.kept_at) oldest = it;
  drop(oldest);
  return true;
}

std::optional<std::string> LargeStringStore::take_piece(const std::string& id, std::size_t index, const PageRef& page) {
  std::lock_guard lock(mutex_);
  drop_stale_locked();
  auto found = held_.find(id);
  if (found == held_.end()) return std::nullopt;
  Held& held = found->second;
  if (!same_page(held.page, page) || index >= held.ends.size() || held.taken[index]) return std::nullopt;
  const std::size_t start = index == 0 ? 0 : held.ends[index - 1];
  std::string piece = held.text.substr(start, held.ends[index] - start);
  held.taken[index] = true;
  if (--held.left == 0) drop(found);
  return piece;
}

void LargeStringStore::drop_stale() {
  std::lock_guard lock(mutex_);
  drop_stale_locked();
}

void LargeStringStore::drop_stale_locked() {
  const Clock::time_point now = Clock::now();
  for (auto it = held_.begin(); it != held_.end();) {
    const Held& held = it->second;
    // next is taken before drop, since erasing invalidates it.
    auto next = std::next(it);
    if (now - held.kept_at > kKeepFor || held.page.expired()) drop(it);
    it = next;
  }
}

}  // namespace ostrelan
