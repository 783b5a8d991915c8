// The reason phrase shown for a status code. Fixed wording, never the phrase the server sent.
#pragma once
#include <string>

namespace ostrelan::http {

// "" for a code without a standard phrase.
std::string status_text(unsigned code);

}  // namespace ostrelan::http
