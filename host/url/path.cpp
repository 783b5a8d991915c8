/*
 * Classifies path segments and drive letters and removes a path's last segment.
 */
#include "path.h"

#include "code_points.h"

namespace ostrelan::url::detail {

// Percent-encoded dots count in any case, so "%2E" is a single-dot segment.
bool is_single_dot_segment(std::string_view s) { return s == "." || equals_ignoring_ascii_case(s, "%2e"); }

bool is_double_dot_segment(std::string_view s) {
  return s == ".." || equals_ignoring_ascii_case(s, ".%2e") || equals_ignoring_ascii_case(s, "%2e.") ||
         equals_ignoring_ascii_case(s, "%2e%2e");
}

bool is_windows_drive_letter(std::u32string_view s) {
  return s.size() == 2 && is_ascii_alpha(s[0]) && (s[1] == ':' || s[1] == '|');
}

bool is_normalized_windows_drive_letter(std::string_view s) {
  return s.size() == 2 && is_ascii_alpha(static_cast<unsigned char>(s[0])) && s[1] == ':';
}

bool starts_with_windows_drive_letter(std::u32string_view rest) {
  if (rest.size() < 2 || !is_windows_drive_letter(rest.substr(0, 2))) return false;
  if (rest.size() == 2) return true;
  const char32_t c = rest[2];
  // The drive letter must end the input or be followed by a separator: "c:/x" qualifies and "c:x"
  // does not.
  return c == '/' || c == '\\' || c == '?' || c == '#';
}

bool shorten_path(std::vector<std::string>& path, bool is_file_scheme) {
  // In a file URL, a lone normalised drive letter such as "c:" is kept. The return value says
  // whether a segment was removed.
  if (is_file_scheme && path.size() == 1 && is_normalized_windows_drive_letter(path[0])) return false;
  if (path.empty()) return false;
  path.pop_back();
  return true;
}

}  // namespace ostrelan::url::detail
