/*
 * Implements the opener plugin's two commands and the page script that feeds them. open_url
 * lower-cases a URL's scheme, checks it against the manifest's scope and launches it.
 * reveal_item_in_dir launches an existing path's parent folder. The injected script routes
 * qualifying link clicks to open_url, so those links pass the same scope check.
 */
#include "plugins/opener_plugin.h"

#include <gio/gio.h>

#include "core/args.h"
#include "glib/owned.h"
#include "manifest/capabilities.h"
#include "manifest/page_contract.h"
#include "plugins/error_text.h"

namespace ostrelan::plugins {
namespace {

// Launch a URI with the desktop's default handler. GIO picks the application from the
// MIME/scheme associations and starts it directly; no shell ever sees the text.
Answer launch_default(const std::string& uri) {
  GError* raw_error = nullptr;
  // No launch context is passed. On failure GIO may set raw_error, whose message then goes into
  // the reply; otherwise the fixed unknown-error text is used.
  const bool launched = g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &raw_error);
  glib::Error error(raw_error);
  if (launched) return Answer::success(nullptr);
  return Answer::failure(errors::could_not_open(uri, error ? error->message : errors::kUnknownLaunchError));
}

void open_url(const Json& json, Reply reply) {
  Args args(json, "open_url");
  std::string url = args.required_string("url");
  args.optional_string("with");  // accepted for compatibility; the default application is always used
  // Only the scheme part is compared, case-insensitively, as a URL parser would normalise it.
  std::string normalised = url;
  auto colon = normalised.find(':');
  if (colon != std::string::npos)
    for (size_t i = 0; i < colon; ++i) normalised[i] = static_cast<char>(g_ascii_tolower(normalised[i]));
  if (!manifest::opener_scope_allows(normalised)) {
    reply(Answer::failure(errors::url_not_allowed(url)));
    return;
  }
  reply(launch_default(normalised));
}

void reveal_item_in_dir(const Json& json, Reply reply) {
  Args args(json, "reveal_item_in_dir");
  std::string path = args.required_string("path");
  glib::Object<GFile> file(g_file_new_for_path(path.c_str()));
  if (!g_file_query_exists(file.get(), nullptr)) {
    reply(Answer::failure(errors::path_missing(path)));
    return;
  }
  glib::Object<GFile> parent(g_file_get_parent(file.get()));
  // GIO gives no parent for a filesystem root, so in that case the root itself is opened.
  glib::Text uri(g_file_get_uri(parent ? parent.get() : file.get()));
  reply(launch_default(uri.get()));
}

}  // namespace

const std::string& opener_click_script() {
  // Built once. The flag on window keeps a second injection from adding a second listener. Only
  // plain left clicks, or Ctrl/Shift clicks and new-target links, are taken, and only for the four
  // allowed schemes.
  static const std::string script = R"JS((function () {
  if (window.__ostrelanOpener) return;
  window.__ostrelanOpener = true;
  document.addEventListener('click', function (e) {
    if (e.defaultPrevented || e.button !== 0 || e.metaKey || e.altKey) return;
    var path = typeof e.composedPath === 'function' ? e.composedPath() : [];
    var a = null;
    for (var i = 0; i < path.length; i++) {
      var el = path[i];
      if (el && el.tagName && el.tagName.toUpperCase() === 'A') { a = el; break; }
    }
    if (!a || !a.href) return;
    if (!(a.target === '_blank' || e.ctrlKey || e.shiftKey)) return;
    var url;
    try { url = new URL(a.href); } catch (_) { return; }
    if (['http:', 'https:', 'mailto:', 'tel:'].indexOf(url.protocol) === -1) return;
    e.preventDefault();
    window.webkit.messageHandlers.)JS" +
                                    std::string(manifest::kBridgeHandler) + R"JS(.postMessage(
      JSON.stringify({ cmd: 'plugin:opener|open_url', args: { url: url.href } })
    ).catch(function (err) { console.error(err); });
  });
})();)JS";
  return script;
}

Plugin opener_plugin() {
  return Plugin{
      "opener", {{"open_url", open_url}, {"reveal_item_in_dir", reveal_item_in_dir}}, opener_click_script(), {}};
}

}  // namespace ostrelan::plugins
