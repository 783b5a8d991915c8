// A JSON response body as the flat list of lines the page's tree shows when fully expanded, built
// in the host so that a large body never has to be moved into the page: one line per member or
// element (a leaf, or a container's header) and a closing line per non-empty container, each
// with its kind and depth, in the order of the object JSON.parse would make of the body. The
// same lines, and the same width estimate, as the page's own scanner
// (ui/screens/response/lines/JsonLineScanner.ts) makes of the same text; the page scans small
// bodies itself and asks the host for the lines of large ones, and must not be able to tell.
//
// Lines point back into the text by byte offset; offsets handed to the page are converted to
// UTF-16 units (utf16_positions.h).
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "response_body/line_pages.h"
#include "response_body/utf16_positions.h"

namespace ostrelan::response_body {

// The page's line kinds (ui/screens/response/lines/JsonLines.ts), with the same numbers.
enum class LineKind : std::uint8_t {
  kString = 0,
  kNumber = 1,
  kTrue = 2,
  kFalse = 3,
  kNull = 4,
  kEmptyObject = 5,
  kEmptyArray = 6,
  kObject = 7,
  kArray = 8,
  kCloseObject = 9,
  kCloseArray = 10,
};

inline bool is_header(LineKind kind) { return kind == LineKind::kObject || kind == LineKind::kArray; }
inline bool is_closing(LineKind kind) { return kind == LineKind::kCloseObject || kind == LineKind::kCloseArray; }

class JsonTree {
 public:
  JsonTree(std::shared_ptr<const std::string> text, LinePages lines, std::uint64_t widest_line_px);
  JsonTree(JsonTree&&) = default;
  JsonTree& operator=(JsonTree&&) = default;

  const std::string& text() const { return *text_; }
  std::size_t line_count() const { return lines_.count(); }
  // The page's estimate of the widest line in px, so the tree can scroll sideways before every
  // line was drawn.
  std::uint64_t widest_line_px() const { return widest_line_px_; }
  std::uint64_t utf16_length() const { return positions_.length(); }
  std::uint64_t utf16_offset(std::size_t byte) const { return positions_.at(byte); }
  std::size_t utf16_byte(std::uint64_t offset) const { return positions_.byte_at(offset); }

  LineKind kind(std::size_t line) const { return static_cast<LineKind>(lines_[line].tag & 0xF); }
  std::uint32_t depth(std::size_t line) const { return lines_[line].tag >> 4; }
  // Byte offset of the opening quote of the line's key; nullopt for the root, elements and
  // closing lines.
  std::optional<std::size_t> key_at(std::size_t line) const;
  // Leaves only: the value's token, as written (`{ }` with its white space).
  std::string_view value_token(std::size_t line) const;
  std::size_t value_at(std::size_t line) const { return lines_[line].value; }
  // Headers only: the closing line, and how many members or elements the container has.
  std::size_t closing_line(std::size_t header) const { return header + lines_[header].value; }
  std::size_t child_count(std::size_t header) const { return lines_[closing_line(header)].value; }

  // What the text, the lines and the offset table hold in memory.
  std::size_t memory_bytes() const;

 private:
  std::shared_ptr<const std::string> text_;
  LinePages lines_;
  Utf16Positions positions_;
  std::uint64_t widest_line_px_;
};

// Nullopt when `utf8_text` is not what JSON.parse accepts (RFC 8259 strictly: white space
// " \t\n\r" only, any value at the top, lone surrogate escapes allowed, no raw control character
// in a string, no byte-order mark, nothing after the value), when it is not UTF-8, when it is
// too large for the lines' 32-bit offsets, or when `stop` (may be null) is set while it builds.
std::optional<JsonTree> build_json_tree(std::shared_ptr<const std::string> utf8_text, const std::atomic<bool>* stop);

}  // namespace ostrelan::response_body
