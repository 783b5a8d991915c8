// Which tree line shows a place of the text: the line whose key, or whose value for a leaf, spans
// it, as the page finds it for the bodies it reads itself
// (ui/screens/response/lines/lineOfOffset.ts). The host's search hands the page each match's line
// with its offset, so that the page can open and scroll to a match without the lines around it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>

#include "response_body/json_tree.h"

namespace ostrelan::response_body {

// The line showing the character at UTF-16 offset `offset`; nullopt when no line does (outside
// every key and value, or in a repeated key's value that the last one replaced).
std::optional<std::size_t> line_of_offset(const JsonTree& tree, std::uint64_t offset);

}  // namespace ostrelan::response_body
