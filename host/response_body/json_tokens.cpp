#include "response_body/json_tokens.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace ostrelan::response_body {
namespace {

// What a byte inside a string is: most bytes are kPlain, and the scan runs over those in a tight
// loop.
enum ByteClass : unsigned char { kPlain, kQuote, kBackslash, kControl, kLead2, kLead3, kLead4, kIllFormed };

constexpr std::array<unsigned char, 256> kClasses = [] {
  std::array<unsigned char, 256> table{};
  for (int b = 0; b < 0x20; ++b) table[b] = kControl;
  table['"'] = kQuote;
  table['\\'] = kBackslash;
  for (int b = 0x80; b < 0xC2; ++b) table[b] = kIllFormed;  // continuation bytes, overlong leads
  for (int b = 0xC2; b < 0xE0; ++b) table[b] = kLead2;
  for (int b = 0xE0; b < 0xF0; ++b) table[b] = kLead3;
  for (int b = 0xF0; b < 0xF5; ++b) table[b] = kLead4;
  for (int b = 0xF5; b < 0x100; ++b) table[b] = kIllFormed;
  return table;
}();

bool is_hex(unsigned char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }

bool in(unsigned char c, unsigned char low, unsigned char high) { return c >= low && c <= high; }

unsigned hex_value(unsigned char c) {
  if (c <= '9') return c - '0';
  return (c | 0x20) - 'a' + 10;
}

unsigned hex4(std::string_view s, std::size_t at) {
  unsigned value = 0;
  for (std::size_t k = 0; k < 4; ++k) value = value * 16 + hex_value(static_cast<unsigned char>(s[at + k]));
  return value;
}

void append_code_point(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// How many bytes of `mask` (only 0x80 bits set) are set: the bits moved to the top byte and
// summed there, as a multiplication does (the build targets CPUs without a popcount instruction).
std::size_t high_bits(std::uint64_t mask) {
  return static_cast<std::size_t>(((mask >> 7) * 0x0101010101010101ull) >> 56);
}

std::size_t digits_end(std::string_view text, std::size_t at) {
  while (at < text.size() && is_digit(static_cast<unsigned char>(text[at]))) ++at;
  return at;
}

}  // namespace

StringToken read_string(std::string_view text, std::size_t quote) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  StringToken token;
  std::size_t units = 1;
  std::size_t i = quote + 1;
  for (;;) {
    const std::size_t run = i;
    while (i < n && kClasses[p[i]] == kPlain) ++i;
    units += i - run;
    if (i >= n) return StringToken{};
    switch (kClasses[p[i]]) {
      case kQuote:
        token.end = i + 1;
        token.utf16_units = units + 1;
        return token;
      case kBackslash: {
        if (i + 1 >= n) return StringToken{};
        const unsigned char letter = p[i + 1];
        if (letter == 'u') {
          if (i + 5 >= n || !is_hex(p[i + 2]) || !is_hex(p[i + 3]) || !is_hex(p[i + 4]) || !is_hex(p[i + 5]))
            return StringToken{};
          i += 6;
          units += 6;
        } else if (letter == '"' || letter == '\\' || letter == '/' || letter == 'b' || letter == 'f' ||
                   letter == 'n' || letter == 'r' || letter == 't') {
          i += 2;
          units += 2;
        } else {
          return StringToken{};
        }
        token.has_escape = true;
        break;
      }
      case kLead2:
        if (i + 1 >= n || !in(p[i + 1], 0x80, 0xBF)) return StringToken{};
        i += 2;
        units += 1;
        break;
      case kLead3: {
        // No overlong forms (E0 A0..) and no surrogates (ED ..9F).
        const unsigned char low = p[i] == 0xE0 ? 0xA0 : 0x80;
        const unsigned char high = p[i] == 0xED ? 0x9F : 0xBF;
        if (i + 2 >= n || !in(p[i + 1], low, high) || !in(p[i + 2], 0x80, 0xBF)) return StringToken{};
        i += 3;
        units += 1;
        break;
      }
      case kLead4: {
        // No overlong forms (F0 90..) and nothing past U+10FFFF (F4 ..8F).
        const unsigned char low = p[i] == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = p[i] == 0xF4 ? 0x8F : 0xBF;
        if (i + 3 >= n || !in(p[i + 1], low, high) || !in(p[i + 2], 0x80, 0xBF) || !in(p[i + 3], 0x80, 0xBF))
          return StringToken{};
        i += 4;
        units += 2;
        break;
      }
      default:  // a raw control character, or bytes that are not UTF-8
        return StringToken{};
    }
  }
}

std::size_t valid_string_end(std::string_view text, std::size_t quote) {
  std::size_t from = quote + 1;
  for (;;) {
    const std::size_t close = text.find('"', from);
    std::size_t slashes = 0;
    while (text[close - 1 - slashes] == '\\') ++slashes;
    if (slashes % 2 == 0) return close + 1;
    from = close + 1;
  }
}

std::size_t number_end(std::string_view text, std::size_t start) {
  const auto at_char = [&](std::size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0; };
  std::size_t at = at_char(start) == '-' ? start + 1 : start;
  const unsigned char first = at_char(at);
  if (first == '0')
    ++at;
  else if (is_digit(first))
    at = digits_end(text, at + 1);
  else
    return kNotJson;
  if (at_char(at) == '.') {
    const std::size_t fraction = at + 1;
    at = digits_end(text, fraction);
    if (at == fraction) return kNotJson;
  }
  if (at_char(at) == 'e' || at_char(at) == 'E') {
    std::size_t digits = at + 1;
    if (at_char(digits) == '+' || at_char(digits) == '-') ++digits;
    at = digits_end(text, digits);
    if (at == digits) return kNotJson;
  }
  return at;
}

std::string decode_string(std::string_view token) {
  std::string out;
  const std::string_view body = token.substr(1, token.size() - 2);
  out.reserve(body.size());
  for (std::size_t i = 0; i < body.size();) {
    const std::size_t slash = body.find('\\', i);
    if (slash == std::string_view::npos) {
      out.append(body.substr(i));
      break;
    }
    out.append(body.substr(i, slash - i));
    const char letter = body[slash + 1];
    i = slash + 2;
    switch (letter) {
      case 'b':
        out += '\b';
        break;
      case 'f':
        out += '\f';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case 'u': {
        std::uint32_t unit = hex4(body, i);
        i += 4;
        // An escaped high surrogate followed by an escaped low one is one character, as the same
        // two code units are in the page's string.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 6 <= body.size() && body[i] == '\\' && body[i + 1] == 'u') {
          const std::uint32_t low = hex4(body, i + 2);
          if (low >= 0xDC00 && low <= 0xDFFF) {
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            i += 6;
          }
        }
        append_code_point(out, unit);
        break;
      }
      default:  // " \ /
        out += letter;
    }
  }
  return out;
}

std::size_t utf16_units(std::string_view text) {
  // One unit per byte that is not a continuation byte (10xxxxxx), and one more per lead byte of a
  // four-byte character (11110xxx), counted eight bytes at a time: shifting a word left by k
  // brings each byte's bit 7-k to its bit 7.
  constexpr std::uint64_t kHigh = 0x8080808080808080ull;
  std::size_t units = 0;
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t w;
    std::memcpy(&w, text.data() + i, 8);
    const std::uint64_t continuation = w & ~(w << 1) & kHigh;
    const std::uint64_t four_byte_lead = w & (w << 1) & (w << 2) & (w << 3) & kHigh;
    units += 8 - high_bits(continuation) + high_bits(four_byte_lead);
  }
  for (; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    units += ((c & 0xC0) != 0x80) + (c >= 0xF0);
  }
  return units;
}

}  // namespace ostrelan::response_body
