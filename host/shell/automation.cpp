/*
 * Turns on WebDriver automation for a web context. When a session starts, the handler labels it
 * with the product name and version, then answers every create-web-view request of that session
 * with the view the caller's pointer holds at that moment.
 */
#include "shell/automation.h"

#include <string>

#include "glib/owned.h"
#include "manifest/identity.h"

namespace ostrelan::shell {
namespace {

// Dereferenced only when the session asks, so a view stored after enable_automation ran is the one
// handed over.
WebKitWebView* on_create_web_view(WebKitAutomationSession*, gpointer data) {
  return *static_cast<WebKitWebView**>(data);
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  glib::Owned<WebKitApplicationInfo, webkit_application_info_unref> info(webkit_application_info_new());
  // The temporary string makes kProductName NUL-terminated and lasts to the end of this statement.
  webkit_application_info_set_name(info.get(), std::string(manifest::kProductName).c_str());
  webkit_application_info_set_version(info.get(), manifest::kVersionMajor, manifest::kVersionMinor,
                                      manifest::kVersionPatch);
  webkit_automation_session_set_application_info(session, info.get());
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), data);
}

}  // namespace

void enable_automation(WebKitWebContext* context, WebKitWebView** main_view) {
  webkit_web_context_set_automation_allowed(context, TRUE);
  g_signal_connect(context, "automation-started", G_CALLBACK(on_automation_started), main_view);
}

}  // namespace ostrelan::shell
