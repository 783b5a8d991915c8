/*
 * Recognises IPv4 hosts in an ASCII domain and parses them. The domain is split on dots, and an
 * empty last part left by a final dot is dropped. parse_ipv4_number reads each part as hex after
 * "0x", as octal after a leading zero, and as decimal otherwise. parse_ipv4 then checks the ranges
 * and packs the parts into 32 bits.
 */
#include "ipv4.h"

#include <vector>

#include "code_points.h"

namespace ostrelan::url::detail {

namespace {

std::vector<std::string_view> split_on_dots(std::string_view s) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = s.find('.', start);
    if (dot == std::string_view::npos) {
      parts.push_back(s.substr(start));
      return parts;
    }
    parts.push_back(s.substr(start, dot - start));
    start = dot + 1;
  }
}

// Values above 2^32 only ever mean failure, so the value saturates there instead of overflowing.
constexpr std::uint64_t kSaturated = std::uint64_t{1} << 33;

std::optional<std::uint64_t> parse_ipv4_number(std::string_view input) {
  if (input.empty()) return std::nullopt;
  unsigned radix = 10;
  if (input.size() >= 2 && input[0] == '0' && (input[1] == 'x' || input[1] == 'X')) {
    input.remove_prefix(2);
    radix = 16;
  } else if (input.size() >= 2 && input[0] == '0') {
    input.remove_prefix(1);
    radix = 8;
  }
  // "0x" or "0" with nothing after it is the number 0.
  if (input.empty()) return 0;
  std::uint64_t value = 0;
  for (char ch : input) {
    int digit = -1;
    if (radix == 16) {
      digit = hex_value(static_cast<unsigned char>(ch));
    } else if (ch >= '0' && ch < static_cast<char>('0' + radix)) {
      digit = ch - '0';
    }
    if (digit < 0) return std::nullopt;
    value = value * radix + static_cast<unsigned>(digit);
    if (value > kSaturated) value = kSaturated;
  }
  return value;
}

}  // namespace

bool ends_in_a_number(std::string_view ascii_domain) {
  auto parts = split_on_dots(ascii_domain);
  // A trailing dot leaves an empty last part, which is skipped, so "1.2.3.4." is judged by "4". A
  // domain that is only empty gives false.
  if (parts.back().empty()) {
    if (parts.size() == 1) return false;
    parts.pop_back();
  }
  const std::string_view last = parts.back();
  if (!last.empty()) {
    bool all_digits = true;
    for (char ch : last) all_digits = all_digits && is_ascii_digit(static_cast<unsigned char>(ch));
    if (all_digits) return true;
  }
  // A part that is not all digits can still count: "0x1f" does and "foo" does not.
  return parse_ipv4_number(last).has_value();
}

std::optional<std::uint32_t> parse_ipv4(std::string_view ascii_domain) {
  auto parts = split_on_dots(ascii_domain);
  if (parts.back().empty() && parts.size() > 1) parts.pop_back();
  if (parts.size() > 4) return std::nullopt;
  std::vector<std::uint64_t> numbers;
  for (std::string_view part : parts) {
    const auto n = parse_ipv4_number(part);
    if (!n) return std::nullopt;
    numbers.push_back(*n);
  }
  for (std::size_t i = 0; i + 1 < numbers.size(); ++i) {
    if (numbers[i] > 255) return std::nullopt;
  }
  const std::uint64_t limit = std::uint64_t{1} << (8 * (5 - numbers.size()));
  if (numbers.back() >= limit) return std::nullopt;
  std::uint64_t address = numbers.back();
  for (std::size_t i = 0; i + 1 < numbers.size(); ++i) {
    address += numbers[i] << (8 * (3 - i));
  }
  return static_cast<std::uint32_t>(address);
}

std::string serialize_ipv4(std::uint32_t address) {
  std::string out;
  for (int shift = 24; shift >= 0; shift -= 8) {
    out += std::to_string((address >> shift) & 0xFF);
    if (shift != 0) out.push_back('.');
  }
  return out;
}

}  // namespace ostrelan::url::detail
