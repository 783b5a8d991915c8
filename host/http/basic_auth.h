// Credentials written into a URL (http://user:password@host/) become an Authorization header,
// so the URL handed to the transfer itself never carries them.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "url/url.h"

namespace ostrelan::http {

// "Basic <base64(user:password)>" from the percent-decoded user name and password, or nullopt
// when the URL has neither.
std::optional<std::string> basic_authorization(const url::Url& u);

}  // namespace ostrelan::http
