/*
 * Decides which calls the shell lets a page make. A call is checked first on where its page came
 * from, then on its command: is_command_allowed refuses any page outside the packaged origin, lets
 * host commands through, and admits plugin commands only from the main window and only when their
 * exact name is in the granted set. allows_call adapts the same check to the registry's policy
 * shape. opener_scope_allows is a separate prefix test that the opener plugin applies to URLs it
 * is asked to launch.
 */
#include "manifest/capabilities.h"

#include <set>
#include <string>

#include "manifest/identity.h"
#include "manifest/windows.h"

namespace ostrelan::manifest {
namespace {

// The one capability, for the main window. The core groups are their read-only default sets
// plus event, menu and tray construction and the maximize toggle; nothing that shows, hides,
// moves or closes a window, and nothing of the http plugin.
const std::set<std::string, std::less<>>& granted() {
  // Built once, on the first call, and read-only after that. std::less<> lets lookups take a
  // string_view without building a std::string. Names must match exactly, case included.
  static const std::set<std::string, std::less<>> set = {
      "plugin:sql|batch",
      "plugin:sql|close",
      "plugin:sql|execute",
      "plugin:sql|load",
      "plugin:sql|select",
      "plugin:opener|open_url",
      "plugin:opener|reveal_item_in_dir",
      "plugin:secrets|read",
      "plugin:secrets|replace",
      "plugin:secrets|delete",
      "plugin:secrets|store",
      "plugin:files|choose_import",
      "plugin:files|save_export",
      "plugin:files|save_response",
      "plugin:files|choose_body_file",
      // app
      "plugin:app|version",
      "plugin:app|name",
      "plugin:app|identifier",
      // event
      "plugin:event|listen",
      "plugin:event|unlisten",
      "plugin:event|emit",
      "plugin:event|emit_to",
      // image
      "plugin:image|new",
      "plugin:image|from_bytes",
      "plugin:image|from_path",
      "plugin:image|rgba",
      "plugin:image|size",
      // menu
      "plugin:menu|new",
      "plugin:menu|append",
      "plugin:menu|prepend",
      "plugin:menu|insert",
      "plugin:menu|remove",
      "plugin:menu|remove_at",
      "plugin:menu|items",
      "plugin:menu|get",
      "plugin:menu|popup",
      "plugin:menu|create_default",
      "plugin:menu|set_as_app_menu",
      "plugin:menu|set_as_window_menu",
      "plugin:menu|text",
      "plugin:menu|set_text",
      "plugin:menu|is_enabled",
      "plugin:menu|set_enabled",
      "plugin:menu|set_accelerator",
      "plugin:menu|is_checked",
      "plugin:menu|set_checked",
      "plugin:menu|set_icon",
      // path
      "plugin:path|resolve_directory",
      "plugin:path|resolve",
      "plugin:path|normalize",
      "plugin:path|join",
      "plugin:path|dirname",
      "plugin:path|extname",
      "plugin:path|basename",
      "plugin:path|is_absolute",
      // resources
      "plugin:resources|close",
      // tray
      "plugin:tray|new",
      "plugin:tray|get_by_id",
      "plugin:tray|remove_by_id",
      "plugin:tray|set_icon",
      "plugin:tray|set_menu",
      "plugin:tray|set_tooltip",
      "plugin:tray|set_title",
      "plugin:tray|set_visible",
      "plugin:tray|set_temp_dir_path",
      "plugin:tray|set_icon_as_template",
      "plugin:tray|set_show_menu_on_left_click",
      // webview
      "plugin:webview|get_all_webviews",
      "plugin:webview|webview_position",
      "plugin:webview|webview_size",
      // window
      "plugin:window|get_all_windows",
      "plugin:window|scale_factor",
      "plugin:window|inner_position",
      "plugin:window|outer_position",
      "plugin:window|inner_size",
      "plugin:window|outer_size",
      "plugin:window|is_fullscreen",
      "plugin:window|is_minimized",
      "plugin:window|is_maximized",
      "plugin:window|is_focused",
      "plugin:window|is_decorated",
      "plugin:window|is_resizable",
      "plugin:window|is_maximizable",
      "plugin:window|is_minimizable",
      "plugin:window|is_closable",
      "plugin:window|is_visible",
      "plugin:window|is_enabled",
      "plugin:window|title",
      "plugin:window|current_monitor",
      "plugin:window|primary_monitor",
      "plugin:window|monitor_from_point",
      "plugin:window|available_monitors",
      "plugin:window|cursor_position",
      "plugin:window|theme",
      "plugin:window|is_always_on_top",
      "plugin:window|internal_toggle_maximize",
  };
  return set;
}

}  // namespace

bool is_packaged_page(std::string_view url) {
  // The origin itself or anything below its root; "ostrelan://localhost.evil/" is not ours.
  if (url.substr(0, kOrigin.size()) != kOrigin) return false;
  std::string_view rest = url.substr(kOrigin.size());
  return rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#';
}

bool is_command_allowed(std::string_view command, std::string_view window, std::string_view page_url) {
  if (!is_packaged_page(page_url)) return false;
  // Any name without the "plugin:" prefix counts as a host command and is open to every window.
  // The origin check runs first, so no command of either kind skips it.
  if (command.substr(0, 7) != "plugin:") return true;
  // Both conditions must hold: a granted plugin command from the splash screen window, or from any
  // other label, is refused.
  return window == kMainLabel && granted().count(command) > 0;
}

bool allows_call(const std::string& command, const CallOrigin& origin) {
  return is_command_allowed(command, origin.window, origin.page_url);
}

bool opener_scope_allows(std::string_view url) {
  // The prefix match is case-sensitive, so the caller lower-cases the scheme first. The web
  // prefixes need their "//", so "http:foo" is refused.
  for (std::string_view prefix : {"mailto:", "tel:", "http://", "https://"})
    if (url.substr(0, prefix.size()) == prefix) return true;
  return false;
}

}  // namespace ostrelan::manifest
