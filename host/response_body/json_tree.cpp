/*
 * Answers each question about one line of a built tree from that line's three stored numbers and
 * the shared text, re-reading a leaf's token from its byte offset rather than storing its length.
 */
#include "response_body/json_tree.h"

#include "response_body/json_tokens.h"

namespace ostrelan::response_body {

JsonTree::JsonTree(std::shared_ptr<const std::string> text, LinePages lines, std::uint64_t widest_line_px)
    : text_(std::move(text)), lines_(std::move(lines)), positions_(*text_), widest_line_px_(widest_line_px) {}

std::optional<std::size_t> JsonTree::key_at(std::size_t line) const {
  const std::uint32_t key = lines_[line].key;
  if (key == kNoKey) return std::nullopt;
  return key;
}

std::string_view JsonTree::value_token(std::size_t line) const {
  const std::string_view text = *text_;
  const std::size_t at = lines_[line].value;
  switch (kind(line)) {
    case LineKind::kString:
      return text.substr(at, valid_string_end(text, at) - at);
    case LineKind::kNumber:
      return text.substr(at, number_end(text, at) - at);
    case LineKind::kTrue:
    case LineKind::kNull:
      return text.substr(at, 4);
    case LineKind::kFalse:
      return text.substr(at, 5);
    case LineKind::kEmptyObject:
    case LineKind::kEmptyArray:
      // The builder only made an empty-container line when white space alone lay between the
      // brackets, so the first non-space byte after the opening bracket is the closing one; for "{
      // }" at offset 10 that is 12, giving the three bytes 10..12.
      return text.substr(at, text.find_first_not_of(" \t\n\r", at + 1) + 1 - at);
    default:
      return {};
  }
}

std::size_t JsonTree::memory_bytes() const {
  // Counts the text's capacity, not its size.
  return text_->capacity() + lines_.memory_bytes() + positions_.memory_bytes();
}

}  // namespace ostrelan::response_body
