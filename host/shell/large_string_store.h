// The large strings cut out of answers already given to pages (see large_strings.h), each kept
// until the page that got the answer has taken all its pieces. A string is handed out only to the
// page it was kept for: it is named by a random id, and a call for it from any other view or page
// finds nothing. Strings a page never takes in full (it reloaded or died in between) are dropped
// once that page has gone, or a minute after they were kept. What is kept is bounded twice: by a
// cap of its own, and by the process's memory budget shared with the bodies in flight; to make
// room, the oldest strings go first.
//
// Main thread only: the bridge keeps strings as it delivers answers and hands out their pieces.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <glib.h>

#include "core/memory_budget.h"
#include "glib/owned.h"
#include "shell/page_watch.h"

namespace ostrelan::shell {

using Bytes = glib::Owned<GBytes, g_bytes_unref>;

class LargeStringStore {
 public:
  LargeStringStore() = default;
  LargeStringStore(const LargeStringStore&) = delete;
  LargeStringStore& operator=(const LargeStringStore&) = delete;
  ~LargeStringStore();

  struct Kept {
    std::string id;
    std::size_t pieces;
  };
  // The most the store keeps at once.
  static constexpr std::size_t kMaxKeptBytes = std::size_t{512} << 20;

  // Keeps `text` (valid UTF-8) for `page` of `watch`'s view, dropping the oldest strings kept
  // if it needs their room. nullopt, and nothing kept, when the text does not fit even so.
  std::optional<Kept> keep(std::string&& text, std::shared_ptr<PageWatch> watch, PageWatch::PageNumber page);
  std::size_t kept_bytes() const { return kept_bytes_; }
  // Drops the string `id` at once (its answer could not be given after all).
  void forget(const std::string& id);

  // Piece `index` of the string `id`, when asked from the page it was kept for; the string is no
  // longer kept once each of its pieces has been taken. Empty when there is no such piece here.
  Bytes take_piece(const std::string& id, std::size_t index, const PageWatch& watch, PageWatch::PageNumber page);

 private:
  struct Held {
    Bytes text;
    std::vector<std::size_t> ends;  // of each piece
    std::vector<bool> taken;
    std::size_t left;  // pieces not taken yet
    std::shared_ptr<PageWatch> watch;
    PageWatch::PageNumber page;
    std::int64_t kept_at;  // g_get_monotonic_time
    MemoryBudget::Share memory;
  };
  void drop_stale();
  bool drop_oldest();
  void drop(std::unordered_map<std::string, Held>::iterator it);
  static gboolean on_sweep(gpointer self);

  std::unordered_map<std::string, Held> held_;  // by id
  guint sweep_source_ = 0;
  std::size_t kept_bytes_ = 0;
};

}  // namespace ostrelan::shell
