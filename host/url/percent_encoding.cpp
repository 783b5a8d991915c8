/*
 * Tests membership in the URL Standard's percent-encode sets and appends one code point,
 * percent-encoded when its set requires it. The sets nest: c0_control is inside fragment and
 * query, query is inside path, and path is inside userinfo; special_query is query plus the
 * apostrophe.
 */
#include "percent_encoding.h"

#include "code_points.h"

namespace ostrelan::url::detail {

namespace {

// Holds C0 controls and every code point above '~', so DEL and all non-ASCII code points are
// always encoded.
bool in_c0_control_set(char32_t c) { return c <= 0x1F || c > 0x7E; }

bool in_fragment_set(char32_t c) {
  return in_c0_control_set(c) || c == ' ' || c == '"' || c == '<' || c == '>' || c == '`';
}

bool in_query_set(char32_t c) {
  return in_c0_control_set(c) || c == ' ' || c == '"' || c == '#' || c == '<' || c == '>';
}

bool in_path_set(char32_t c) { return in_query_set(c) || c == '?' || c == '`' || c == '{' || c == '}'; }

bool in_userinfo_set(char32_t c) {
  // The range '[' to '^' covers '[', backslash, ']' and '^'.
  return in_path_set(c) || c == '/' || c == ':' || c == ';' || c == '=' || c == '@' || (c >= '[' && c <= '^') ||
         c == '|';
}

}  // namespace

bool in_encode_set(char32_t c, EncodeSet set) {
  switch (set) {
    case EncodeSet::c0_control:
      return in_c0_control_set(c);
    case EncodeSet::fragment:
      return in_fragment_set(c);
    case EncodeSet::query:
      return in_query_set(c);
    case EncodeSet::special_query:
      return in_query_set(c) || c == '\'';
    case EncodeSet::path:
      return in_path_set(c);
    case EncodeSet::userinfo:
      return in_userinfo_set(c);
  }
  return false;
}

void append_percent_encoded(std::string& out, char32_t c, EncodeSet set) {
  if (!in_encode_set(c, set)) {
    append_utf8(out, c);
    return;
  }
  // Each UTF-8 byte becomes its own %XX, high nibble first; for example U+00E9 gives bytes C3 A9
  // and so "%C3%A9".
  std::string bytes;
  append_utf8(bytes, c);
  for (unsigned char b : bytes) {
    out.push_back('%');
    out.push_back(kUpperHexDigits[b >> 4]);
    out.push_back(kUpperHexDigits[b & 0x0F]);
  }
}

}  // namespace ostrelan::url::detail
