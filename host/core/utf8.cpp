#include "core/utf8.h"

#include <cstdint>
#include <cstring>

namespace ostrelan {
namespace {

// Length of the well-formed sequence at `i`, or minus the length of its maximal ill-formed
// prefix (at least 1) when there is none.
int sequence_length(std::string_view s, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) return 1;
  int need;
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the first continuation byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 2;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 3;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return -1;
  }
  for (int k = 1; k <= need; ++k) {
    if (i + k >= s.size()) return -k;
    const unsigned char c = byte(i + k);
    const unsigned char lo = k == 1 ? low : 0x80;
    const unsigned char hi = k == 1 ? high : 0xBF;
    if (c < lo || c > hi) return -k;
  }
  return need + 1;
}

// Where the next non-ASCII byte from `i` may be: whole 8-byte words of ASCII are skipped at once,
// since most text here (JSON, HTML, paths) is mostly ASCII, even between its other letters.
size_t skip_ascii_words(std::string_view s, size_t i = 0) {
  for (; i + 8 <= s.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, s.data() + i, 8);
    if (word & 0x8080808080808080ULL) break;
  }
  return i;
}

}  // namespace

bool is_valid_utf8(std::string_view text) {
  for (size_t i = skip_ascii_words(text); i < text.size();) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      i = skip_ascii_words(text, i + 1);
      continue;
    }
    const int length = sequence_length(text, i);
    if (length < 0) return false;
    i += static_cast<size_t>(length);
  }
  return true;
}

std::string to_valid_utf8(std::string_view text) {
  std::string out;
  append_valid_utf8(text, out);
  return out;
}

void append_valid_utf8(std::string_view text, std::string& out) {
  if (is_valid_utf8(text)) {
    out.append(text);
    return;
  }
  out.reserve(out.size() + text.size() + 8);
  for (size_t i = 0; i < text.size();) {
    const int length = sequence_length(text, i);
    if (length > 0) {
      out.append(text.substr(i, static_cast<size_t>(length)));
      i += static_cast<size_t>(length);
    } else {
      // A maximal ill-formed subpart becomes one U+FFFD; the byte that broke it is read again.
      out.append("\xEF\xBF\xBD");
      i += static_cast<size_t>(-length);
    }
  }
}

}  // namespace ostrelan
