// The large strings cut out of answers already given (see large_strings.h), each kept until the
// page that asked has taken all its pieces. A string is handed out only to the page load it was
// kept for (page_load.h): it is named by a random id, and a call for it from any other page finds
// nothing. Strings a page never takes in full (it reloaded or died in between) are dropped once
// that page has gone, or a minute after they were kept. What is kept is bounded twice: by a cap of
// its own, and by the process's memory budget shared with the bodies in flight; to make room, the
// oldest strings go first.
//
// Any thread: strings are kept where answers are made, on the workers, and their pieces handed
// out on the workers too. Stale strings are dropped whenever it is used; an owner that may sit
// idle sweeps it now and then as well (drop_stale), so their memory comes back without a call.
#pragma once
#include <chrono>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/memory_budget.h"
#include "core/page_load.h"

namespace ostrelan {

class LargeStringStore {
 public:
  LargeStringStore() = default;
  LargeStringStore(const LargeStringStore&) = delete;
  LargeStringStore& operator=(const LargeStringStore&) = delete;

  struct Kept {
    std::string id;
    std::size_t pieces;
  };
  // The most the store keeps at once, and for how long it keeps a string at most.
  static constexpr std::size_t kMaxKeptBytes = std::size_t{512} << 20;
  static constexpr std::chrono::seconds kKeepFor{60};

  // Keeps `text` (valid UTF-8) for `page`, dropping the oldest strings kept if it needs their
  // room. nullopt, and nothing kept, when the text does not fit even so, or the page has gone.
  std::optional<Kept> keep(std::string&& text, const PageRef& page);
  std::size_t kept_bytes() const;
  // Drops the string `id` at once (its answer could not be given after all).
  void forget(const std::string& id);

  // Piece `index` of the string `id`, when asked from the page it was kept for; the string is no
  // longer kept once each of its pieces has been taken. nullopt when there is no such piece here.
  std::optional<std::string> take_piece(const std::string& id, std::size_t index, const PageRef& page);

  // Drops the strings whose page has gone or that were kept too long.
  void drop_stale();

 private:
  using Clock = std::chrono::steady_clock;
  struct Held {
    std::string text;
    std::vector<std::size_t> ends;  // of each piece
    std::vector<bool> taken;
    std::size_t left;  // pieces not taken yet
    PageRef page;
    Clock::time_point kept_at;
    MemoryBudget::Share memory;
  };
  using HeldMap = std::unordered_map<std::string, Held>;
  // Each with mutex_ held.
  void drop_stale_locked();
  bool drop_oldest();
  void drop(HeldMap::iterator it);

  mutable std::mutex mutex_;
  HeldMap held_;  // by id
  std::size_t kept_bytes_ = 0;
};

}  // namespace ostrelan
