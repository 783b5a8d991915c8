// Baseline for the start-up and memory benchmark: one hidden 1280x720 window whose web view loads
// an empty page from a custom scheme; the page calls the host through a reply handler and the
// host then shows the window. The least any WebKitGTK application of this shape costs.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstring>

namespace {

const char kPage[] =
    "<!doctype html><html><body><script>"
    "window.webkit.messageHandlers.bare.postMessage('ready')"
    "</script></body></html>";

void serve(WebKitURISchemeRequest* request, gpointer) {
  GInputStream* stream = g_memory_input_stream_new_from_data(kPage, std::strlen(kPage), nullptr);
  webkit_uri_scheme_request_finish(request, stream, std::strlen(kPage), "text/html");
  g_object_unref(stream);
}

gboolean on_message(WebKitUserContentManager*, JSCValue*, WebKitScriptMessageReply* reply, gpointer window) {
  gtk_widget_show(GTK_WIDGET(window));
  gtk_window_present(GTK_WINDOW(window));
  JSCValue* value = jsc_value_new_null(jsc_context_new());
  webkit_script_message_reply_return_value(reply, value);
  return TRUE;
}

void activate(GtkApplication* app, gpointer) {
  WebKitWebContext* context = webkit_web_context_new();
  webkit_web_context_register_uri_scheme(context, "bare", serve, nullptr, nullptr);
  GtkWidget* window = gtk_application_window_new(app);
  gtk_window_set_default_size(GTK_WINDOW(window), 1280, 720);
  gtk_window_set_title(GTK_WINDOW(window), "bare");
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  webkit_user_content_manager_register_script_message_handler_with_reply(content, "bare", nullptr);
  g_signal_connect(content, "script-message-with-reply-received::bare", G_CALLBACK(on_message), window);
  GtkWidget* view =
      GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content, nullptr));
  gtk_container_add(GTK_CONTAINER(window), view);
  gtk_widget_show(view);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "bare://localhost/index.html");
}

}  // namespace

int main(int argc, char** argv) {
  GtkApplication* app = gtk_application_new("dev.pelloric.bare", G_APPLICATION_NON_UNIQUE);
  g_signal_connect(app, "activate", G_CALLBACK(activate), nullptr);
  int status = g_application_run(G_APPLICATION(app), argc, argv);
  g_object_unref(app);
  return status;
}
