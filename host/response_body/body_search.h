// The search of a response body the host keeps, finding exactly what the page's own finder
// (ui/core/responses/search/MatchFinder.ts) finds in the same text, so that a large body can be
// searched here and a small one on the page with the same marks:
// - case is ignored as the page's regular expressions ignore it (case_fold.h);
// - in a JSON body a query character also matches its escapes (`\u00e9` in either hex case, `\n`,
//   `\"`, a character beyond the BMP as two `\u` escapes), and a match never starts inside an
//   escape; with a scope other than "both" (or a query holding quotes, white space or JSON
//   punctuation) a match counts only when it lies wholly inside one key or one value;
// - in any other body every occurrence counts;
// - matches do not overlap: the next one is looked for after the end of the last one found.
// The text is UTF-8; what comes back is in the page's coordinates, UTF-16 code units. Bytes that
// are not UTF-8 are read as U+FFFD, as the body's decoder reads them, in the text and the query.
#pragma once
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrelan::response_body {

enum class SearchScope { keys, values, both };

struct SearchQuery {
  std::string text;  // UTF-8
  bool case_sensitive = false;
  SearchScope scope = SearchScope::both;

  bool operator==(const SearchQuery&) const = default;
};

// Every match, in order: where it starts in the text and how long it is there, in UTF-16 units.
struct MatchSpans {
  std::vector<std::uint32_t> offsets;
  std::vector<std::uint32_t> lengths;
};

// All matches of `query` in `text`; nullopt when `stop` was set before the search ended. An empty
// query matches nothing. The text must be under 4 GiB (offsets are 32-bit, as on the page).
std::optional<MatchSpans> find_matches(std::string_view text, const SearchQuery& query, bool is_json,
                                       const std::atomic<bool>* stop = nullptr);

// As find_matches, over text known to be valid UTF-8 (a kept tree's text, which the tree's build
// checked): the text is not read a second time to check it.
std::optional<MatchSpans> find_matches_in_utf8(std::string_view valid_utf8, const SearchQuery& query, bool is_json,
                                               const std::atomic<bool>* stop = nullptr);

}  // namespace ostrelan::response_body
