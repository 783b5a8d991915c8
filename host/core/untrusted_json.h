// Parsing JSON that comes from outside the host: a page's command call, a harness line. Nesting
// is limited while parsing: the bracket that would open a container deeper than kMaxJsonDepth
// stops the parser as soon as it is read, so a hostile text can neither fill memory with an
// endless "[[[[" nor hand the rest of the host a value too deep for its recursive copies and dumps.
#pragma once
#include <string>
#include <string_view>

#include "core/json.h"

namespace ostrelan {

// Far beyond anything the interface sends; a request body, however nested, travels as one string.
inline constexpr int kMaxJsonDepth = 512;

struct UntrustedJson {
  enum class Outcome { parsed, not_json, too_deep };
  Outcome outcome = Outcome::not_json;
  Json value;  // the parsed value when outcome is parsed, otherwise null
};

UntrustedJson parse_untrusted_json(std::string_view text);

// What a caller is told about a too-deep text: "JSON nested deeper than 512 levels".
std::string too_deep_message();

}  // namespace ostrelan
