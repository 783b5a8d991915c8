#include "http/error_text.h"

#include "http/body_limit.h"

namespace ostrelan::http::errors {

std::string shown_url(const url::Url& u) { return u.without_credentials().href(); }

std::string builder_for(const url::Url& u) { return "builder error for url (" + shown_url(u) + ")"; }
std::string sending_for(const url::Url& u) { return "error sending request for url (" + shown_url(u) + ")"; }
std::string following_redirect_for(const url::Url& u) {
  return "error following redirect for url (" + shown_url(u) + ")";
}
std::string body_too_large_for(const url::Url& u) {
  return "response body exceeds the " + std::to_string(kMaxBodyMiB) + " MiB limit for url (" + shown_url(u) + ")";
}
std::string cancelled_for(const url::Url& u) { return "request cancelled for url (" + shown_url(u) + ")"; }

}  // namespace ostrelan::http::errors
