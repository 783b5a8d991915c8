/*
 * Keeps each string once, as a GBytes with its piece ends and a taken flag per piece, in a map by
 * random id. keep sweeps stale entries first, then evicts the oldest until both the store's own
 * cap and the shared memory budget have room; take_piece hands out slices that share the text, and
 * the last slice taken drops the entry.
 */
#include "shell/large_string_store.h"

#include <array>
#include <iterator>
#include <cstdio>
#include <random>
#include <utility>

#include "shell/large_strings.h"

namespace ostrelan::shell {
namespace {

// Sixty seconds in the microseconds of g_get_monotonic_time; with the 30-second sweep, an
// unclaimed string can linger up to about 90 seconds unless a keep call sweeps it earlier.
constexpr std::int64_t kKeepMicroseconds = 60 * G_USEC_PER_SEC;
constexpr guint kSweepSeconds = 30;

// 128 random bits as hex: a page cannot guess what another page was given.
std::string random_id() {
  std::random_device random;
  std::string id;
  // Four draws, each printed as eight zero-padded hex digits.
  for (int i = 0; i < 4; ++i) {
    std::array<char, 9> hex{};
    std::snprintf(hex.data(), hex.size(), "%08x", static_cast<unsigned>(random()));
    id += hex.data();
  }
  return id;
}

// The bytes of `text` without copying them: the GBytes owns the string from here on.
Bytes bytes_of(std::string&& text) {
  auto* owned = new std::string(std::move(text));
  return Bytes(g_bytes_new_with_free_func(
      owned->data(), owned->size(), [](gpointer p) { delete static_cast<std::string*>(p); }, owned));
}

}  // namespace

LargeStringStore::~LargeStringStore() {
  // Removes the timer so on_sweep never runs with a destroyed store.
  if (sweep_source_) g_source_remove(sweep_source_);
}

std::optional<LargeStringStore::Kept> LargeStringStore::keep(std::string&& text, std::shared_ptr<PageWatch> watch,
                                                             PageWatch::PageNumber page) {
  drop_stale();
  // A text over the whole cap could never fit, so nothing is evicted for it.
  if (text.size() > kMaxKeptBytes) return std::nullopt;
  while (kept_bytes_ + text.size() > kMaxKeptBytes)
    if (!drop_oldest()) return std::nullopt;
  MemoryBudget::Share memory(large_data_budget());
  // The budget is shared with bodies in flight, so evicting may not free enough; once nothing is
  // left to evict, keep returns nullopt, and what it evicted stays gone.
  while (!memory.resize(text.size()))
    if (!drop_oldest()) return std::nullopt;

  std::vector<std::size_t> ends = piece_ends(text);
  const std::size_t pieces = ends.size();
  std::string id = random_id();
  kept_bytes_ += text.size();
  held_.emplace(id, Held{bytes_of(std::move(text)), std::move(ends), std::vector<bool>(pieces, false), pieces,
                         std::move(watch), page, g_get_monotonic_time(), std::move(memory)});
  if (!sweep_source_) sweep_source_ = g_timeout_add_seconds(kSweepSeconds, on_sweep, this);
  return Kept{std::move(id), pieces};
}

void LargeStringStore::forget(const std::string& id) {
  if (auto it = held_.find(id); it != held_.end()) drop(it);
}

void LargeStringStore::drop(std::unordered_map<std::string, Held>::iterator it) {
  // The share was sized to the text's length in keep, so this undoes that addition to kept_bytes_.
  kept_bytes_ -= it->second.memory.size();
  held_.erase(it);
}

bool LargeStringStore::drop_oldest() {
  if (held_.empty()) return false;
  auto oldest = held_.begin();
  // A linear scan, since the map keeps no order by age.
  for (auto it = held_.begin(); it != held_.end(); ++it)
    if (it->second.kept_at < oldest->second.kept_at) oldest = it;
  drop(oldest);
  return true;
}

Bytes LargeStringStore::take_piece(const std::string& id, std::size_t index, const PageWatch& watch,
                                   PageWatch::PageNumber page) {
  auto found = held_.find(id);
  if (found == held_.end()) return {};
  Held& held = found->second;
  // The watch is compared by address, so a call through another view's watch finds nothing even
  // with an equal page number.
  if (held.watch.get() != &watch || held.page != page || index >= held.ends.size() || held.taken[index]) return {};
  const std::size_t start = index == 0 ? 0 : held.ends[index - 1];
  Bytes piece(g_bytes_new_from_bytes(held.text.get(), start, held.ends[index] - start));  // shares the text
  held.taken[index] = true;
  // Dropping the entry does not free the text while a handed-out piece still holds a reference to
  // it.
  if (--held.left == 0) drop(found);
  return piece;
}

void LargeStringStore::drop_stale() {
  const std::int64_t now = g_get_monotonic_time();
  for (auto it = held_.begin(); it != held_.end();) {
    const Held& held = it->second;
    // Taken before drop, since erasing invalidates it.
    auto next = std::next(it);
    if (now - held.kept_at > kKeepMicroseconds || !held.watch->view_showing(held.page)) drop(it);
    it = next;
  }
}

gboolean LargeStringStore::on_sweep(gpointer self) {
  auto* store = static_cast<LargeStringStore*>(self);
  store->drop_stale();
  // Clearing the id lets the next keep arm a fresh timer.
  if (!store->held_.empty()) return G_SOURCE_CONTINUE;
  store->sweep_source_ = 0;
  return G_SOURCE_REMOVE;
}

}  // namespace ostrelan::shell
