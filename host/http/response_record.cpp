#include "http/response_record.h"

#include <optional>

#include "http/encoding/body_decoder.h"
#include "http/header_rules.h"
#include "http/status_text.h"

namespace ostrelan::http {

Json response_headers(const HeaderList& headers) {
  Json out = Json::object();
  for (const auto& [name, value] : headers) out[ascii_lower(name)] = visible_header_value(value);
  return out;
}

Json response_record(const ResponseHead& head, std::string_view body, std::uint64_t time_ms) {
  std::optional<std::string_view> content_type;
  for (const auto& [name, value] : head.headers) {
    if (equals_ignore_case(name, "content-type")) {
      content_type = value;
      break;
    }
  }
  Json record = Json::object();
  record["status"] = head.status;
  record["status_text"] = status_text(head.status);
  record["headers"] = response_headers(head.headers);
  record["body"] = encoding::decode_body(body, content_type);
  record["time_ms"] = time_ms;
  return record;
}

}  // namespace ostrelan::http
