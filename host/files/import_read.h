// Reads the files the user chose to import, for the page to parse: each whole, as bytes (the page
// detects the format and the text's encoding), refused past the size the importer takes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/json.h"

namespace ostrelan::files {

// The largest file an import reads: well past any real collection or API description (the largest
// public ones are a few megabytes), and small enough to parse without holding up the page.
inline constexpr std::uint64_t kImportFileLimit = 50'000'000;

// [{"name": file name, "path": path, "bytes": the contents in Base64}], in the order given.
// Throws std::runtime_error with the user's text (files/error_text.h) for the first file that is
// missing, unreadable, not a regular file or larger than kImportFileLimit.
Json read_import_files(const std::vector<std::string>& paths);

}  // namespace ostrelan::files
