#include "response_body/tree_search.h"

#include "response_body/match_lines.h"

namespace ostrelan::response_body {

BodySearches searches_over(const KeptTrees& trees) {
  return BodySearches(
      [&trees](const std::string& key) -> std::shared_ptr<const std::string> {
        std::shared_ptr<const JsonTree> tree = trees.find(key);
        // Owned with the tree, so that the search's hold on the text is a hold on this tree.
        return tree ? std::shared_ptr<const std::string>(tree, &tree->text()) : nullptr;
      },
      [&trees](const std::string& key, const std::string& text, std::uint64_t offset) -> std::optional<std::size_t> {
        std::shared_ptr<const JsonTree> tree = trees.find(key);
        if (!tree || &tree->text() != &text) return std::nullopt;
        return line_of_offset(*tree, offset);
      });
}

}  // namespace ostrelan::response_body
