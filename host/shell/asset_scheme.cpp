#include "shell/asset_scheme.h"

#include <string>

#include "assets/asset_server.h"
#include "glib/owned.h"
#include "manifest/identity.h"

namespace ostrelan::shell {
namespace {

// scheme://host[:port] of a page URL, or "null" when it has none.
std::string origin_of(const char* uri) {
  if (!uri) return "null";
  std::string u(uri);
  auto sep = u.find("://");
  if (sep == std::string::npos) return "null";
  auto end = u.find_first_of("/?#", sep + 3);
  return u.substr(0, end);
}

void answer_request(WebKitURISchemeRequest* request, gpointer) {
  WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request);
  std::string origin = origin_of(view ? webkit_web_view_get_uri(view) : nullptr);
  // The path WebKit hands us is already percent-decoded; resolve from the raw URI instead so
  // that decoding happens exactly once, in the resolver.
  std::string uri = webkit_uri_scheme_request_get_uri(request);
  std::string path = "/";
  if (auto sep = uri.find("://"); sep != std::string::npos) {
    auto start = uri.find('/', sep + 3);
    if (start != std::string::npos) {
      auto end = uri.find_first_of("?#", start);
      path = uri.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }
  }
  assets::AssetResponse response = assets::serve(path, origin);

  gsize size = response.body.size();
  gpointer data = g_memdup2(response.body.data(), size);
  glib::Object<GInputStream> stream(g_memory_input_stream_new_from_data(data, static_cast<gssize>(size), g_free));
  glib::Object<WebKitURISchemeResponse> reply(webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(size)));
  webkit_uri_scheme_response_set_status(reply.get(), static_cast<guint>(response.status), nullptr);
  webkit_uri_scheme_response_set_content_type(reply.get(), response.content_type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const auto& [name, value] : response.headers) soup_message_headers_append(headers, name.c_str(), value.c_str());
  webkit_uri_scheme_response_set_http_headers(reply.get(), headers);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, reply.get());
}

}  // namespace

void register_asset_scheme(WebKitWebContext* context) {
  std::string scheme(manifest::kScheme);
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), answer_request, nullptr, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace ostrelan::shell
