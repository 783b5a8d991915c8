/*
 * Finds and removes headers by name with ASCII case-insensitive comparison, so "Content-Type" and
 * "content-type" match.
 */
#include "http/request.h"

#include <algorithm>

#include "core/ascii.h"
#include "http/header_rules.h"

namespace ostrelan::http {

void remove_header(HeaderList& headers, std::string_view name) {
  // Erases every match, since the list allows repeats.
  std::erase_if(headers, [&](const auto& h) { return equals_ignoring_ascii_case(h.first, name); });
}

bool has_header(const HeaderList& headers, std::string_view name) {
  return std::any_of(headers.begin(), headers.end(),
                     [&](const auto& h) { return equals_ignoring_ascii_case(h.first, name); });
}

}  // namespace ostrelan::http
