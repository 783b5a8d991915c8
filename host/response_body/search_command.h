// response_search: the search of a response body the host keeps as text (a large JSON body, which
// the page then never holds whole). The page asks for its matches a window at a time:
//   response_search {key, query: {text, caseSensitive, scope}, from, count}
//     -> {"count": all matches, "offsets": [...], "lengths": [...], "lines": [...]}
//        (UTF-16 units, as on the page; "lines": the tree line that shows each match, or null)
// for the matches from..from+count-1 (fewer past the last; count at most 100000). The last query's
// matches are kept per key, so the next window is not searched again, and calls for the query
// being searched wait for that search. A call with another query stops the one still running,
// which answers kReplaced. The handler runs on the registry's pool, never on the GTK or I/O thread.
#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "core/answer.h"
#include "core/json.h"
#include "response_body/body_search.h"

namespace ostrelan::response_body {

inline constexpr std::size_t kMaxSpansPerCall = 100000;

// The decoded text kept under a key (always JSON, and valid UTF-8), or null when none is.
using KeptText = std::function<std::shared_ptr<const std::string>(const std::string& key)>;
// The tree line that shows UTF-16 offset `offset` of `text`, kept under `key`; nullopt when no
// line does, or when the key keeps another text by now.
using LineOfMatch =
    std::function<std::optional<std::size_t>(const std::string& key, const std::string& text, std::uint64_t offset)>;

class BodySearches {
 public:
  // Without `line_of`, answers carry no "lines".
  explicit BodySearches(KeptText kept_text, LineOfMatch line_of = nullptr);
  ~BodySearches();
  BodySearches(const BodySearches&) = delete;
  BodySearches& operator=(const BodySearches&) = delete;

  // One call's place in the key's searches: what it asks, and the search that answers it.
  struct Ticket;

  // Reads the call's arguments and takes the key's search for its query: the same query over the
  // same text shares the search already there (done or running), another one replaces it and
  // stops it. Throws ArgumentError or the texts of search_error_text.h.
  std::shared_ptr<Ticket> begin(const Json& args);
  // Runs the ticket's search when it is this call's own, or waits for it, and answers the window.
  Json finish(const Ticket& ticket);

  Json search(const Json& args) { return finish(*begin(args)); }

  // The key's text was released or replaced: its search stops and its matches are dropped.
  void forget(const std::string& key);

 private:
  struct Search;

  KeptText kept_text_;
  LineOfMatch line_of_;
  std::mutex mutex_;
  std::map<std::string, std::shared_ptr<Search>> searches_;  // guarded by mutex_
};

void response_search_command(BodySearches& searches, const Json& args, Reply reply);

}  // namespace ostrelan::response_body
