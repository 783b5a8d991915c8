// Path segment rules of the URL Standard: "." and ".." segments (also written with %2e),
// Windows drive letters of file URLs, and shortening a path.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace ostrelan::url::detail {

bool is_single_dot_segment(std::string_view segment);
bool is_double_dot_segment(std::string_view segment);

// "C:" or "C|" (normalised: only "C:").
bool is_windows_drive_letter(std::u32string_view s);
bool is_normalized_windows_drive_letter(std::string_view s);

// True when `rest` begins with a drive letter that is followed by nothing, '/', '\', '?' or '#'.
bool starts_with_windows_drive_letter(std::u32string_view rest);

// Removes the last segment, except a file URL's lone normalised drive letter; true when one was
// removed.
bool shorten_path(std::vector<std::string>& path, bool is_file_scheme);

}  // namespace ostrelan::url::detail
