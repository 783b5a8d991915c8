#include "shell/large_string_store.h"

#include <array>
#include <cstdio>
#include <random>
#include <utility>

#include "shell/large_strings.h"

namespace ostrelan::shell {
namespace {

constexpr std::int64_t kKeepMicroseconds = 60 * G_USEC_PER_SEC;
constexpr guint kSweepSeconds = 30;

// 128 random bits as hex: a page cannot guess what another page was given.
std::string random_id() {
  std::random_device random;
  std::string id;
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
  if (sweep_source_) g_source_remove(sweep_source_);
}

LargeStringStore::Kept LargeStringStore::keep(std::string&& text, std::shared_ptr<PageWatch> watch,
                                              PageWatch::PageNumber page) {
  drop_stale();
  std::vector<std::size_t> ends = piece_ends(text);
  const std::size_t pieces = ends.size();
  std::string id = random_id();
  held_.emplace(id, Held{bytes_of(std::move(text)), std::move(ends), std::vector<bool>(pieces, false), pieces,
                         std::move(watch), page, g_get_monotonic_time()});
  if (!sweep_source_) sweep_source_ = g_timeout_add_seconds(kSweepSeconds, on_sweep, this);
  return {std::move(id), pieces};
}

Bytes LargeStringStore::take_piece(const std::string& id, std::size_t index, const PageWatch& watch,
                                   PageWatch::PageNumber page) {
  auto found = held_.find(id);
  if (found == held_.end()) return {};
  Held& held = found->second;
  if (held.watch.get() != &watch || held.page != page || index >= held.ends.size() || held.taken[index]) return {};
  const std::size_t start = index == 0 ? 0 : held.ends[index - 1];
  Bytes piece(g_bytes_new_from_bytes(held.text.get(), start, held.ends[index] - start));  // shares the text
  held.taken[index] = true;
  if (--held.left == 0) held_.erase(found);
  return piece;
}

void LargeStringStore::drop_stale() {
  const std::int64_t now = g_get_monotonic_time();
  std::erase_if(held_, [now](const auto& entry) {
    const Held& held = entry.second;
    return now - held.kept_at > kKeepMicroseconds || !held.watch->view_showing(held.page);
  });
}

gboolean LargeStringStore::on_sweep(gpointer self) {
  auto* store = static_cast<LargeStringStore*>(self);
  store->drop_stale();
  if (!store->held_.empty()) return G_SOURCE_CONTINUE;
  store->sweep_source_ = 0;
  return G_SOURCE_REMOVE;
}

}  // namespace ostrelan::shell
