/*
 * Fills the numbers into the two range errors of response_tree_lines, in the wording the header
 * shows.
 */
#include "response_body/error_text.h"

namespace ostrelan::response_body::errors {

std::string line_count_out_of_range(std::size_t count, std::size_t most) {
  return "invalid args `count` for command `response_tree_lines`: " + std::to_string(count) +
         " lines asked for, expected 1 to " + std::to_string(most);
}

std::string first_line_past_end(std::size_t first, std::size_t lines) {
  // The noun is singular only for a tree of exactly one line.
  return "invalid args `first` for command `response_tree_lines`: line " + std::to_string(first) +
         " asked for, but the tree has " + std::to_string(lines) + (lines == 1 ? " line" : " lines");
}

}  // namespace ostrelan::response_body::errors
