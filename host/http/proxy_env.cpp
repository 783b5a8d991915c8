/*
 * Picks a proxy and its bypass list for one scheme from a lookup passed in, so tests can supply
 * their own variables instead of the process's.
 */
#include "http/proxy_env.h"

#include <cstdlib>

namespace ostrelan::http {
namespace {

// The first of the names whose value is not empty.
std::optional<std::string> first_non_empty(const EnvLookup& env, const char* upper, const char* lower) {
  for (const char* name : {upper, lower}) {
    auto v = env(name);
    if (v && !v->empty()) return v;
  }
  return std::nullopt;
}

}  // namespace

EnvLookup process_environment() {
  return [](const char* name) -> std::optional<std::string> {
    const char* v = std::getenv(name);
    if (!v) return std::nullopt;
    return std::string(v);
  };
}

ProxyChoice choose_proxy(std::string_view scheme, const EnvLookup& env) {
  ProxyChoice choice;
  std::optional<std::string> proxy;
  if (scheme == "https") {
    proxy = first_non_empty(env, "HTTPS_PROXY", "https_proxy");
  } else if (scheme == "http" && !env("REQUEST_METHOD")) {
    proxy = first_non_empty(env, "HTTP_PROXY", "http_proxy");
  }
  if (!proxy) proxy = first_non_empty(env, "ALL_PROXY", "all_proxy");
  if (proxy) choice.proxy = *proxy;

  // Unlike the proxy names, an empty NO_PROXY still counts as set and hides no_proxy.
  auto no_proxy = env("NO_PROXY");
  if (!no_proxy) no_proxy = env("no_proxy");
  if (no_proxy) choice.no_proxy = *no_proxy;
  return choice;
}

}  // namespace ostrelan::http
