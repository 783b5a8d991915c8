/*
 * Builds the error messages the HTTP layer reports. Each message that names a URL goes through
 * shown_url, and the limits it quotes come from the header-count, body-size and memory-budget
 * constants. Numbers are printed in decimal by std::to_string.
 */
#include "http/error_text.h"

#include "core/memory_budget.h"
#include "http/body_limit.h"

namespace ostrelan::http::errors {

std::string too_many_headers(std::size_t count) {
  // States both the received count and the maximum, so the message alone shows by how much the
  // limit was exceeded.
  return "too many request headers: " + std::to_string(count) + " (at most " + std::to_string(kMaxRequestHeaders) + ")";
}

std::string content_length_mismatch(std::string_view given, std::size_t body_bytes) {
  // given is quoted as it appeared in the header, without parsing, so a non-numeric value is shown
  // unchanged.
  return "the Content-Length header (" + std::string(given) + ") does not match the body's length (" +
         std::to_string(body_bytes) + " bytes)";
}

// The URL is passed through without_credentials before href, so nothing that call removes appears
// in any message.
std::string shown_url(const url::Url& u) { return u.without_credentials().href(); }

std::string builder_for(const url::Url& u) { return "builder error for url (" + shown_url(u) + ")"; }
std::string sending_for(const url::Url& u) { return "error sending request for url (" + shown_url(u) + ")"; }
std::string sending_for(const url::Url& u, std::string_view reason) {
  // An empty reason gives the bare message, with no trailing ": ".
  return reason.empty() ? sending_for(u) : sending_for(u) + ": " + std::string(reason);
}
std::string following_redirect_for(const url::Url& u) {
  return "error following redirect for url (" + shown_url(u) + ")";
}
std::string body_too_large_for(const url::Url& u) {
  // The limit is quoted in MiB as the constant's value, not the byte count that was reached.
  return "response body exceeds the " + std::to_string(kMaxBodyMiB) + " MiB limit for url (" + shown_url(u) + ")";
}
std::string memory_limit_for(const url::Url& u) {
  return "responses held in memory would exceed the " + std::to_string(kLargeDataMiB) + " MiB limit for url (" +
         shown_url(u) + ")";
}

std::string timed_out_for(const url::Url& u, std::uint64_t limit_ms) {
  return "request timed out after " + std::to_string(limit_ms) + " ms for url (" + shown_url(u) + ")";
}

std::string cancelled_for(const url::Url& u) { return "request cancelled for url (" + shown_url(u) + ")"; }

}  // namespace ostrelan::http::errors
