/*
 * Turns the final response head and raw body into the HttpResponse JSON record, decoding the body
 * to UTF-8 text while charging the decoded copy to the call's memory share.
 */
#include "http/response_record.h"

#include <optional>

#include "core/ascii.h"
#include "core/utf8.h"
#include "http/encoding/body_decoder.h"
#include "http/header_rules.h"
#include "http/status_text.h"

namespace ostrelan::http {

std::optional<std::string_view> head_content_type(const ResponseHead& head) {
  for (const auto& [name, value] : head.headers)
    if (equals_ignoring_ascii_case(name, "content-type")) return value;
  return std::nullopt;
}

Json response_headers(const HeaderList& headers) {
  Json out = Json::object();
  // Assigning by lowered name lets a later duplicate header overwrite an earlier one.
  for (const auto& [name, value] : headers) out[to_ascii_lower(name)] = visible_header_value(value);
  return out;
}

Json response_header_list(const HeaderList& headers) {
  Json out = Json::array();
  for (const auto& [name, value] : headers) out.push_back(Json::array({name, to_valid_utf8(value)}));
  return out;
}

std::string body_text(std::string&& bytes, std::optional<std::string_view> content_type) {
  MemoryBudget::Share unbounded;  // a share of no budget always grows
  return *body_text(std::move(bytes), content_type, unbounded);
}

std::optional<std::string> body_text(std::string&& bytes, std::optional<std::string_view> content_type,
                                     MemoryBudget::Share& memory) {
  // A body that needs no decoding is moved out as it is, with no extra memory counted.
  if (encoding::needs_no_decoding(bytes, content_type)) return std::move(bytes);
  // Every decoder writes at most three bytes of UTF-8 per byte it reads.
  const std::size_t raw = memory.size();
  // Reserves three bytes per input byte on top of what is already counted: a 1,000-byte body
  // counted as 1,000 asks for 4,000 before decoding, and a refusal returns nullopt without
  // decoding.
  if (!memory.resize(raw + 3 * bytes.size())) return std::nullopt;
  std::string text = encoding::decode_body(bytes, content_type);
  // Swapping with an empty string frees the raw buffer's capacity, which clear would keep.
  std::string().swap(bytes);
  // The share then shrinks to the text's real capacity, dropping the raw bytes and the unused
  // worst-case reserve.
  memory.resize(text.capacity());
  return text;
}

std::optional<Json> response_record(const ResponseHead& head, std::string&& body, std::uint64_t time_ms,
                                    MemoryBudget::Share& memory) {
  std::optional<std::string> text = body_text(std::move(body), head_content_type(head), memory);
  if (!text) return std::nullopt;
  Json record = Json::object();
  record["status"] = head.status;
  record["status_text"] = status_text(head.status);
  record["headers"] = response_headers(head.headers);
  record["body"] = std::move(*text);
  record["time_ms"] = time_ms;
  return record;
}

}  // namespace ostrelan::http
