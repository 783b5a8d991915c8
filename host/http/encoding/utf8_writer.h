// Appends code points to a UTF-8 string, and finds runs of ASCII that decoders copy in one go.
// Decoders only ever hand over scalar values or U+FFFD, so no surrogate check is needed here.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace ostrelan::encoding::detail {

inline constexpr char32_t kReplacement = 0xFFFD;

inline void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

inline void append_replacement(std::string& out) { out.append("\xEF\xBF\xBD"); }

// The end of the run of ASCII bytes that starts at `from` (eight bytes at a time).
inline std::size_t ascii_run_end(std::string_view bytes, std::size_t from) {
  std::size_t i = from;
  for (std::uint64_t word; i + 8 <= bytes.size(); i += 8) {
    std::memcpy(&word, bytes.data() + i, 8);
    if (word & 0x8080808080808080ULL) break;
  }
  while (i < bytes.size() && static_cast<std::uint8_t>(bytes[i]) < 0x80) ++i;
  return i;
}

// Copies the ASCII run that starts with the byte just read (at i - 1) and moves `i` past it.
inline void copy_ascii_run(std::string_view bytes, std::size_t& i, std::string& out) {
  const std::size_t end = ascii_run_end(bytes, i);
  out.append(bytes.data() + i - 1, end - i + 1);
  i = end;
}

}  // namespace ostrelan::encoding::detail
