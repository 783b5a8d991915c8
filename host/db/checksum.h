// The digest recorded for each applied migration: SHA-384 of its SQL text (48 bytes).
#pragma once
#include <string>
#include <string_view>

namespace ostrelan::db {

std::string sha384(std::string_view bytes);  // raw 48-byte digest

}  // namespace ostrelan::db
