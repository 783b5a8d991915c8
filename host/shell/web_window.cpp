#include "shell/web_window.h"

#include "assets/window_icon.h"
#include "glib/owned.h"
#include "manifest/identity.h"
#include "shell/bridge.h"
#include "shell/navigation_guard.h"

namespace ostrelan::shell {
namespace {

using UserScript = glib::Owned<WebKitUserScript, webkit_user_script_unref>;

void set_icon(GtkWindow* window) {
  glib::Object<GdkPixbuf> icon(gdk_pixbuf_new_from_data(assets::window_icon_rgba(), GDK_COLORSPACE_RGB, TRUE, 8, 32, 32,
                                                        32 * 4, nullptr, nullptr));
  gtk_window_set_icon(window, icon.get());
}

glib::Object<WebKitSettings> make_settings(const WindowOptions& options) {
  glib::Object<WebKitSettings> settings(webkit_settings_new());
  // Software rendering draws the interface correctly under every display here and saves
  // tens of MiB per web process.
  webkit_settings_set_hardware_acceleration_policy(settings.get(), WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  webkit_settings_set_enable_write_console_messages_to_stdout(settings.get(), options.console_to_stderr);
  webkit_settings_set_enable_developer_extras(settings.get(), options.automation);
  return settings;
}

// The GTK window as the definition describes it, centred, with the application's icon.
GtkWindow* make_window(GtkApplication* app, const manifest::WindowDefinition& def) {
  GtkWindow* window = GTK_WINDOW(gtk_application_window_new(app));
  gtk_window_set_title(window, def.title ? def.title->c_str() : std::string(manifest::kProductName).c_str());
  gtk_window_set_default_size(window, def.width, def.height);
  if (def.min_width && def.min_height) {
    GdkGeometry hints{};
    hints.min_width = *def.min_width;
    hints.min_height = *def.min_height;
    gtk_window_set_geometry_hints(window, nullptr, &hints, GDK_HINT_MIN_SIZE);
  }
  gtk_window_set_position(window, GTK_WIN_POS_CENTER);
  gtk_window_set_decorated(window, def.decorated);
  if (def.splash) gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_SPLASHSCREEN);
  set_icon(window);
  return window;
}

// A content manager of the view's own, so bridge calls can be told apart by window, with every
// plugin's page script run before the page's own.
glib::Object<WebKitUserContentManager> make_content_manager(const CommandRegistry& registry) {
  glib::Object<WebKitUserContentManager> content(webkit_user_content_manager_new());
  for (const std::string& script : registry.page_scripts()) {
    UserScript user_script(webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                  WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr));
    webkit_user_content_manager_add_script(content.get(), user_script.get());
  }
  return content;
}

// Construct properties: each view keeps its own content manager even when it shares a web
// process with a related view. The view takes its own references to both.
WebKitWebView* make_view(const WindowOptions& options, WebKitUserContentManager* content) {
  glib::Object<WebKitSettings> settings = make_settings(options);
  if (options.related_view) {
    return WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", options.related_view,
                                        "user-content-manager", content, "settings", settings.get(),
                                        "is-controlled-by-automation", options.automation, nullptr));
  }
  return WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", options.context, "user-content-manager",
                                      content, "settings", settings.get(), "is-controlled-by-automation",
                                      options.automation, nullptr));
}

}  // namespace

WebWindow create_web_window(GtkApplication* app, const manifest::WindowDefinition& def, const WindowOptions& options,
                            CommandRegistry& registry) {
  WebWindow w;
  w.label = def.label;
  w.page_uri = manifest::page_url(def);
  w.window = make_window(app, def);
  glib::Object<WebKitUserContentManager> content = make_content_manager(registry);
  w.view = make_view(options, content.get());
  attach_bridge(w.view, content.get(), def.label, registry, *options.large_strings);
  guard_navigation(w.view);

  gtk_container_add(GTK_CONTAINER(w.window), GTK_WIDGET(w.view));
  gtk_widget_show(GTK_WIDGET(w.view));
  webkit_web_view_load_uri(w.view, w.page_uri.c_str());
  if (def.visible) gtk_widget_show(GTK_WIDGET(w.window));
  return w;
}

}  // namespace ostrelan::shell
