#include "idna.h"

#include <idn2.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "code_points.h"

namespace ostrelan::url::detail {

namespace {

// U+002E and the three dots UTS #46 maps to it.
bool is_label_separator(char32_t c) { return c == U'.' || c == U'\u3002' || c == U'\uFF0E' || c == U'\uFF61'; }

bool is_ascii(std::u32string_view s) {
  for (char32_t c : s) {
    if (c >= 0x80) return false;
  }
  return true;
}

bool starts_with_ace_prefix(std::u32string_view label) {
  return label.size() >= 4 && ascii_lower(label[0]) == 'x' && ascii_lower(label[1]) == 'n' && label[2] == '-' &&
         label[3] == '-';
}

// The four code points that non-transitional and transitional processing treat differently.
bool has_deviation(std::u32string_view s) {
  for (char32_t c : s) {
    if (c == U'\u00DF' || c == U'\u03C2' || c == U'\u200C' || c == U'\u200D') return true;
  }
  return false;
}

std::vector<std::u32string_view> split_labels(std::u32string_view domain) {
  std::vector<std::u32string_view> labels;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= domain.size(); ++i) {
    if (i == domain.size() || is_label_separator(domain[i])) {
      labels.push_back(domain.substr(start, i - start));
      start = i + 1;
    }
  }
  return labels;
}

std::optional<std::string> idn2_label(const std::string& utf8, int flags, int* rc_out) {
  uint8_t* out = nullptr;
  const int rc = idn2_lookup_u8(reinterpret_cast<const uint8_t*>(utf8.c_str()), &out, flags);
  std::unique_ptr<uint8_t, decltype(&idn2_free)> owned(out, &idn2_free);
  *rc_out = rc;
  if (rc != IDN2_OK || out == nullptr) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(out));
}

// One label that is not plain ASCII (or is an A-label to check) through libidn2. libidn2 also
// applies IDNA2008's code point rules, which reject symbols such as emoji that UTS #46 accepts.
// Its transitional processing skips those rules (and its bidi check) and differs from
// non-transitional processing only on the deviation characters, so it is the fallback for a
// label without them.
std::optional<std::string> label_to_ascii(std::u32string_view label) {
  const std::string utf8 = encode_utf8(label);
  if (utf8.find('\0') != std::string::npos) return std::nullopt;
  int rc = 0;
  auto result = idn2_label(utf8, IDN2_NONTRANSITIONAL, &rc);
  if (!result && rc == IDN2_DISALLOWED && !has_deviation(label)) {
    result = idn2_label(utf8, IDN2_TRANSITIONAL, &rc);
  }
  return result;
}

}  // namespace

std::optional<std::string> domain_to_ascii(std::u32string_view domain) {
  std::string result;
  const auto labels = split_labels(domain);
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if (i != 0) result.push_back('.');
    const std::u32string_view label = labels[i];
    if (is_ascii(label) && !starts_with_ace_prefix(label)) {
      for (char32_t c : label) result.push_back(static_cast<char>(ascii_lower(c)));
      continue;
    }
    const auto ascii = label_to_ascii(label);
    if (!ascii) return std::nullopt;
    result += *ascii;
  }
  if (result.empty()) return std::nullopt;
  for (unsigned char c : result) {
    if (c >= 0x80 || is_forbidden_domain_code_point(c)) return std::nullopt;
  }
  return result;
}

}  // namespace ostrelan::url::detail
