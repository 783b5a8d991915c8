#include "core/untrusted_json.h"

namespace ostrelan {
namespace {

struct TooDeep {};

}  // namespace

UntrustedJson parse_untrusted_json(std::string_view text) {
  // The parser reports each container as it opens, with the number of containers around it.
  // Throwing there abandons the parse before the container or anything inside it is built; what
  // was built so far is at most kMaxJsonDepth deep and is released on the way out.
  const Json::parser_callback_t refuse_too_deep = [](int depth, Json::parse_event_t event, Json&) {
    const bool opens = event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
    if (opens && depth >= kMaxJsonDepth) throw TooDeep{};
    return true;
  };
  UntrustedJson result;
  try {
    Json value = Json::parse(text, refuse_too_deep, /*allow_exceptions=*/false);
    if (value.is_discarded()) return result;
    result.outcome = UntrustedJson::Outcome::parsed;
    result.value = std::move(value);
  } catch (const TooDeep&) {
    result.outcome = UntrustedJson::Outcome::too_deep;
  }
  return result;
}

std::string too_deep_message() { return "JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels"; }

}  // namespace ostrelan
