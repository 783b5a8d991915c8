// How a call follows a redirect response: which responses redirect, where to, and what the next
// request keeps of the current one (method, body, headers).
#pragma once
#include <optional>
#include <string_view>

#include "http/request.h"
#include "url/url.h"

namespace ostrelan::http {

inline constexpr int kMaxRedirects = 10;

// 301, 302, 303, 307 and 308.
bool is_redirect_status(unsigned status);

// The Location value resolved against the current URL; nullopt when it is not UTF-8 or does not
// parse, in which case the response is not followed but returned as it is.
std::optional<url::Url> redirect_target(std::string_view location, const url::Url& current);

// The request for the next hop. 301/302 turn POST into GET, 303 turns everything but HEAD into
// GET; a request turned into GET loses its body and the headers describing it. Going to another
// scheme, host or port drops authorization, cookie and proxy-authorization.
Request follow_redirect(const Request& current, unsigned status, url::Url target);

}  // namespace ostrelan::http
