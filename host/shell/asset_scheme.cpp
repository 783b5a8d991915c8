#include "shell/asset_scheme.h"

#include <string>

#include "assets/asset_server.h"
#include "glib/owned.h"
#include "url/url.h"
#include "manifest/identity.h"

namespace ostrelan::shell {
namespace {

// scheme://host[:port] of a page URL, or "null" when it has no host.
std::string origin_of(const char* uri) {
  const auto url = uri ? url::parse(uri) : std::nullopt;
  if (!url || !url->host) return "null";
  std::string origin = url->scheme + "://" + *url->host;
  if (url->port) origin += ":" + std::to_string(*url->port);
  return origin;
}

// The path of a request URL as written (still percent-encoded), "/" when it has none.
std::string path_of(const char* uri) {
  const auto url = uri ? url::parse(uri) : std::nullopt;
  if (!url || url->path.empty()) return "/";
  return url->path;
}

void answer_request(WebKitURISchemeRequest* request, gpointer) {
  WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request);
  std::string origin = origin_of(view ? webkit_web_view_get_uri(view) : nullptr);
  // The path WebKit hands us is already percent-decoded
  // (https://webkitgtk.org/reference/webkit2gtk/stable/method.URISchemeRequest.get_path.html);
  // resolve from the raw URI instead so that decoding happens exactly once, in the resolver.
  assets::AssetResponse response = assets::serve(path_of(webkit_uri_scheme_request_get_uri(request)), origin);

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
