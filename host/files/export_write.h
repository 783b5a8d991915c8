// Writes an export where the user chose: the main file at the chosen path, and its companion files
// (a Postman export's environments) beside it. Each file is written whole or not at all (a
// temporary file renamed over the target), so a failed write never leaves half a file where an
// earlier export was. The user confirmed replacing the main file in the dialog; a companion never
// replaces a file: it takes the next free name ("Name (2).ext").
#pragma once
#include <string>
#include <vector>

#include "core/json.h"
#include "core/kept_bodies.h"

namespace ostrelan::files {

struct Companion {
  std::string name;  // a plain file name, without any directory
  std::string text;
};

// `name` as a plain file name for a save dialog to start with: its last path segment, without
// control characters; "response" when nothing is left.
std::string plain_file_name(const std::string& name);

// Writes the raw bytes kept under `key` to `path`, whole or not at all (a temporary file beside
// it, renamed over it), streamed from where they are kept. Throws std::runtime_error with the
// user's text when nothing is kept under `key` or the file cannot be written.
void write_kept_body(const KeptBodies& kept, const std::string& key, const std::string& path);

// Throws std::runtime_error with the user's text for a companion name that is not a plain file
// name: the page names companions, never places.
void check_companion_names(const std::vector<Companion>& companions);

// {"path": the main file, "companions": [the path each companion was written to]}. Throws
// std::runtime_error with the user's text (files/error_text.h): for a companion name that is not
// a plain file name before anything is written, or for the first file that cannot be written.
Json write_export(const std::string& path, const std::string& text, const std::vector<Companion>& companions);

}  // namespace ostrelan::files
