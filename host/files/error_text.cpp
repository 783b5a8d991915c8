/*
 * Builds the user-facing messages from a path or name, a reason and byte sizes.
 */
#include "files/error_text.h"

#include <cstdio>

namespace ostrelan::files::errors {
namespace {

// Adds quotes without escaping the text.
std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string megabytes(std::uint64_t bytes) {
  char text[32];
  // Decimal megabytes with one digit: 200000000 bytes gives "200.0 MB".
  std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1e6);
  return text;
}

}  // namespace

std::string could_not_read(std::string_view path, std::string_view reason) {
  return "Could not read " + quoted(path) + ": " + std::string(reason);
}

std::string too_large_to_import(std::string_view name, std::uint64_t bytes, std::uint64_t limit) {
  // The limit shows in whole decimal megabytes, truncated: 52500000 shows as 52 MB.
  return quoted(name) + " is " + megabytes(bytes) + "; files of up to " + std::to_string(limit / 1000000) +
         " MB can be imported.";
}

std::string could_not_write(std::string_view path, std::string_view reason) {
  return "Could not write " + quoted(path) + ": " + std::string(reason);
}

std::string not_a_file_name(std::string_view name) {
  return "not a file name: " + quoted(name) + " (a name may not be empty, \".\" or \"..\", or hold \"/\")";
}

}  // namespace ostrelan::files::errors
