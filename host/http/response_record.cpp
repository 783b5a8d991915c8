#include "http/response_record.h"

#include <optional>

#include "core/ascii.h"
#include "core/utf8.h"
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
  std::string_view view(bytes);
  bool has_bom = view.starts_with("\xEF\xBB\xBF") || view.starts_with("\xFF\xFE") || view.starts_with("\xFE\xFF");
  if (!has_bom) {
    std::optional<std::string> charset;
    if (content_type) charset = encoding::charset_from_content_type(*content_type);
    std::string label = charset ? encoding::lookup_label(*charset).value_or("UTF-8") : "UTF-8";
    if (label == "UTF-8" && is_valid_utf8(bytes)) return std::move(bytes);
  }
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
