// Which proxy a request uses, decided from the environment: ALL_PROXY, HTTP_PROXY (ignored when
// REQUEST_METHOD is set, as under CGI, where a client could set it through a "Proxy:" header),
// HTTPS_PROXY and NO_PROXY, upper-case names before lower-case ones.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ostrelan::http {

struct ProxyChoice {
  std::string proxy;     // "" means connect directly
  std::string no_proxy;  // hosts that bypass the proxy, in the NO_PROXY list form
};

using EnvLookup = std::function<std::optional<std::string>(const char* name)>;

// Reads the real process environment.
EnvLookup process_environment();

ProxyChoice choose_proxy(std::string_view scheme, const EnvLookup& env);

}  // namespace ostrelan::http
