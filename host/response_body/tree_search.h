// The search over the texts of the trees KeptTrees keeps: response_search (search_command.h)
// reading a key's text from the store, and answering each match with the tree line that shows it
// (match_lines.h).
#pragma once
#include "response_body/kept_trees.h"
#include "response_body/search_command.h"

namespace ostrelan::response_body {

// The searches of the texts `trees` keeps; `trees` must outlive them.
BodySearches searches_over(const KeptTrees& trees);

}  // namespace ostrelan::response_body
