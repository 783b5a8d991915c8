#include "http/response_record.h"

#include <optional>

#include "core/ascii.h"
#include "http/encoding/body_decoder.h"
#include "http/header_rules.h"
#include "http/status_text.h"

namespace ostrelan::http {

Json response_headers(const HeaderList& headers) {
  Json out = Json::object();
  for (const auto& [name, value] : headers) out[to_ascii_lower(name)] = visible_header_value(value);
  return out;
}

std::string body_text(std::string&& bytes, std::optional<std::string_view> content_type) {
  if (encoding::needs_no_decoding(bytes, content_type)) return std::move(bytes);
  return encoding::decode_body(bytes, content_type);
}

Json response_record(const ResponseHead& head, std::string&& body, std::uint64_t time_ms) {
  std::optional<std::string_view> content_type;
  for (const auto& [name, value] : head.headers) {
    if (equals_ignoring_ascii_case(name, "content-type")) {
      content_type = value;
      break;
    }
  }
  Json record = Json::object();
  record["status"] = head.status;
  record["status_text"] = status_text(head.status);
  record["headers"] = response_headers(head.headers);
  record["body"] = body_text(std::move(body), content_type);
  record["time_ms"] = time_ms;
  return record;
}

}  // namespace ostrelan::http
