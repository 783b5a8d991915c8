#include "response_body/match_lines.h"

#include <string_view>

#include "response_body/json_tokens.h"

namespace ostrelan::response_body {
namespace {

// Lines looked at on each side of the binary search's answer before all of them: the tree moves
// a rearranged object's members only within that object.
constexpr std::size_t kNearLines = 4096;

bool is_leaf(LineKind kind) { return kind <= LineKind::kEmptyArray; }

// Where the line's own text starts (its key, else a leaf's value), or nullopt for lines with none.
std::optional<std::size_t> anchor_of(const JsonTree& tree, std::size_t line) {
  if (auto key = tree.key_at(line)) return key;
  if (is_leaf(tree.kind(line))) return tree.value_at(line);
  return std::nullopt;
}

bool shows(const JsonTree& tree, std::size_t line, std::size_t byte) {
  if (auto key = tree.key_at(line); key && byte >= *key && byte < valid_string_end(tree.text(), *key)) return true;
  if (!is_leaf(tree.kind(line))) return false;
  const std::size_t value = tree.value_at(line);
  return byte >= value && byte < value + tree.value_token(line).size();
}

}  // namespace

std::optional<std::size_t> line_of_offset(const JsonTree& tree, std::uint64_t offset) {
  const std::size_t byte = tree.utf16_byte(offset);
  const std::size_t count = tree.line_count();
  // The last line whose anchor is at or before the place, skipping lines without an anchor.
  std::size_t low = 0;
  std::size_t high = count;
  std::optional<std::size_t> best;
  while (low < high) {
    const std::size_t mid = low + (high - low) / 2;
    std::size_t probe = mid;
    while (probe < high && !anchor_of(tree, probe)) ++probe;
    if (probe == high) {
      high = mid;
      continue;
    }
    if (*anchor_of(tree, probe) <= byte) {
      best = probe;
      low = probe + 1;
    } else {
      high = mid;
    }
  }
  if (best && shows(tree, *best, byte)) return best;
  const std::size_t near = best.value_or(0);
  for (std::size_t step = 1; step <= kNearLines; ++step) {
    if (near + step < count && shows(tree, near + step, byte)) return near + step;
    if (near >= step && shows(tree, near - step, byte)) return near - step;
  }
  for (std::size_t line = 0; line < count; ++line)
    if (shows(tree, line, byte)) return line;
  return std::nullopt;
}

}  // namespace ostrelan::response_body
