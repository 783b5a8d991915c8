// Fuzzes the body search with any bytes as the text and the query, JSON or not, each case and
// scope: it must end without a fault, and its matches must lie in the text in order, one after
// the other, never empty and never overlapping.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/utf8.h"
#include "response_body/body_search.h"
#include "response_body/json_tokens.h"

using namespace ostrelan;
using namespace ostrelan::response_body;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::uint8_t flags = data[0];
  const std::size_t query_size = std::min<std::size_t>(data[1] % 16, size - 2);
  const std::string query(reinterpret_cast<const char*>(data + 2), query_size);
  const std::string text(reinterpret_cast<const char*>(data + 2 + query_size), size - 2 - query_size);
  const SearchScope scopes[] = {SearchScope::both, SearchScope::keys, SearchScope::values, SearchScope::both};
  const SearchQuery search{query, (flags & 1) != 0, scopes[(flags >> 1) & 3]};
  const auto spans = find_matches(text, search, (flags & 8) != 0);
  if (!spans || spans->offsets.size() != spans->lengths.size()) std::abort();
  const std::size_t units = utf16_units(to_valid_utf8(text));
  std::size_t free_from = 0;
  for (std::size_t i = 0; i < spans->offsets.size(); ++i) {
    const std::size_t offset = spans->offsets[i];
    const std::size_t length = spans->lengths[i];
    if (length == 0 || offset < free_from || offset + length > units) std::abort();
    free_from = offset + length;
  }
  return 0;
}
