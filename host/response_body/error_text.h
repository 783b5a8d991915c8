// The fixed error texts of the commands over kept trees. Each is exactly what the failing command
// answers (the page shows it), so every wording lives here and nowhere else.
#pragma once
#include <cstddef>
#include <string>

namespace ostrelan::response_body::errors {

// The key holds no tree: never sent with treeAbove, not JSON, sent again since, or let go.
inline constexpr const char* kNoTree = "no tree is kept for this response: send the request again";

// "invalid args `count` for command `response_tree_lines`: 5000 lines asked for, expected 1 to 4096"
std::string line_count_out_of_range(std::size_t count, std::size_t most);
// "invalid args `first` for command `response_tree_lines`: line 12 asked for, but the tree has 10 lines"
std::string first_line_past_end(std::size_t first, std::size_t lines);

}  // namespace ostrelan::response_body::errors
