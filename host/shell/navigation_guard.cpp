/*
 * Screens the response policy decisions of a view: the top-level document's main resource is left
 * to default handling, and any other response loads only if it is a packaged page or about:blank.
 */
#include "shell/navigation_guard.h"

#include <string_view>

#include "manifest/capabilities.h"

namespace ostrelan::shell {
namespace {

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
  // Navigation and new-window decisions are left untouched here.
  if (type != WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;  // default handling
  auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
  if (webkit_response_policy_decision_is_main_frame_main_resource(response)) return FALSE;
  WebKitURIRequest* request = webkit_response_policy_decision_get_request(response);
  const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
  // A sub-frame document: only our own pages (and the empty document) may load.
  if (uri && (manifest::is_packaged_page(uri) || std::string_view(uri) == "about:blank")) return FALSE;
  // Returning TRUE stops the default handler from accepting it after all.
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

}  // namespace

void guard_navigation(WebKitWebView* view) {
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
}

}  // namespace ostrelan::shell
