/*
 * Parses the text inside an IPv6 literal into eight 16-bit pieces and serialises them back. The
 * parser fills the pieces in order and records in compress where "::" stood. At the end it moves
 * the pieces written after that point to the end of the address. The serialiser writes lowercase
 * hex without leading zeros and replaces the first longest zero run with "::".
 */
#include "ipv6.h"

#include <utility>

#include "code_points.h"

namespace ostrelan::url::detail {

std::optional<Ipv6Address> parse_ipv6(std::u32string_view input) {
  Ipv6Address address{};
  int piece_index = 0;
  int compress = -1;
  std::size_t pointer = 0;
  const std::size_t n = input.size();
  // Reading past the end gives U+0000, which matches no digit or separator.
  auto at = [&](std::size_t i) -> char32_t { return i < n ? input[i] : U'\0'; };
  auto at_end = [&] { return pointer >= n; };

  if (at(pointer) == ':' && !at_end()) {
    // A leading colon must be half of "::", so ":1" fails.
    if (at(pointer + 1) != ':' || pointer + 1 >= n) return std::nullopt;
    pointer += 2;
    ++piece_index;
    compress = piece_index;
  }
  while (!at_end()) {
    if (piece_index == 8) return std::nullopt;
    if (at(pointer) == ':') {
      // This branch sees the second colon of "::" because the first colon was consumed after the
      // previous piece. A second "::" fails.
      if (compress != -1) return std::nullopt;
      ++pointer;
      ++piece_index;
      compress = piece_index;
      continue;
    }
    unsigned value = 0;
    int length = 0;
    while (length < 4 && !at_end() && is_ascii_hex_digit(at(pointer))) {
      value = value * 16 + static_cast<unsigned>(hex_value(at(pointer)));
      ++pointer;
      ++length;
    }
    if (!at_end() && at(pointer) == '.') {
      if (length == 0) return std::nullopt;
      // The digits just read start an embedded IPv4 address, so the pointer backs up to read them
      // again as decimal.
      pointer -= static_cast<std::size_t>(length);
      if (piece_index > 6) return std::nullopt;
      int numbers_seen = 0;
      while (!at_end()) {
        int ipv4_piece = -1;
        if (numbers_seen > 0) {
          if (at(pointer) == '.' && numbers_seen < 4) {
            ++pointer;
          } else {
            return std::nullopt;
          }
        }
        if (at_end() || !is_ascii_digit(at(pointer))) return std::nullopt;
        while (!at_end() && is_ascii_digit(at(pointer))) {
          const int number = static_cast<int>(at(pointer) - '0');
          if (ipv4_piece == -1) {
            ipv4_piece = number;
          } else if (ipv4_piece == 0) {
            // A number with a leading zero and more digits, such as "01", fails.
            return std::nullopt;
          } else {
            ipv4_piece = ipv4_piece * 10 + number;
          }
          if (ipv4_piece > 255) return std::nullopt;
          ++pointer;
        }
        address[piece_index] = static_cast<std::uint16_t>(address[piece_index] * 0x100 + ipv4_piece);
        ++numbers_seen;
        if (numbers_seen == 2 || numbers_seen == 4) ++piece_index;
      }
      if (numbers_seen != 4) return std::nullopt;
      break;
    } else if (!at_end() && at(pointer) == ':') {
      ++pointer;
      // A single trailing colon, as in "1:", fails.
      if (at_end()) return std::nullopt;
    } else if (!at_end()) {
      return std::nullopt;
    }
    address[piece_index] = static_cast<std::uint16_t>(value);
    ++piece_index;
  }
  if (compress != -1) {
    int swaps = piece_index - compress;
    piece_index = 7;
    while (piece_index != 0 && swaps > 0) {
      // For "1::2", compress is 2 and piece_index is 3. One swap moves the 2 from index 2 to index
      // 7, giving 1,0,0,0,0,0,0,2.
      std::swap(address[piece_index], address[compress + swaps - 1]);
      --piece_index;
      --swaps;
    }
  } else if (piece_index != 8) {
    return std::nullopt;
  }
  return address;
}

std::string serialize_ipv6(const Ipv6Address& address) {
  // The first longest run of two or more zero pieces is written as "::".
  int compress = -1;
  // Starting at 1 means a lone zero piece is never compressed.
  int best_length = 1;
  for (int i = 0; i < 8;) {
    if (address[i] != 0) {
      ++i;
      continue;
    }
    int j = i;
    while (j < 8 && address[j] == 0) ++j;
    if (j - i > best_length) {
      best_length = j - i;
      compress = i;
    }
    i = j;
  }
  std::string out;
  bool ignore_zero = false;
  for (int i = 0; i < 8; ++i) {
    if (ignore_zero && address[i] == 0) continue;
    ignore_zero = false;
    if (compress == i) {
      // At index 0 both colons are written here. Elsewhere the previous piece has already written
      // one.
      out += (i == 0) ? "::" : ":";
      ignore_zero = true;
      continue;
    }
    std::string hex;
    unsigned piece = address[i];
    do {
      hex.insert(hex.begin(), kLowerHexDigits[piece & 0xF]);
      piece >>= 4;
    } while (piece != 0);
    out += hex;
    if (i != 7) out.push_back(':');
  }
  return out;
}

}  // namespace ostrelan::url::detail
