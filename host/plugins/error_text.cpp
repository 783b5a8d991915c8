/*
 * Assembles the opener's error messages by concatenation: could_not_open("a.pdf", "no handler")
 * yields "Failed to open a.pdf: no handler".
 */
#include "plugins/error_text.h"

namespace ostrelan::plugins::errors {

std::string could_not_open(std::string_view uri, std::string_view reason) {
  return "Failed to open " + std::string(uri) + ": " + std::string(reason);
}

std::string url_not_allowed(std::string_view url) { return "Not allowed to open url " + std::string(url); }

std::string path_missing(std::string_view path) { return "path does not exist: " + std::string(path); }

}  // namespace ostrelan::plugins::errors
