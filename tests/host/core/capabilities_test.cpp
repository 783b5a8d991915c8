// The permission matrix: window x page origin x command.
#include <gtest/gtest.h>

#include "manifest/capabilities.h"

using ostrelan::manifest::is_command_allowed;
using ostrelan::manifest::opener_scope_allows;

namespace {

// One case: a command, the window label, the page URL and whether the call is allowed.
struct Case {
  const char* command;
  const char* window;
  const char* page;
  bool allowed;
};

// Among the cases: the host must match exactly (the "localhost.example.com" prefix is refused),
// the localhost root is allowed with or without its slash, unknown plugin commands are refused
// while an unknown bare command passes, and a loopback http page is refused.
TEST(Capabilities, Matrix) {
  const char* own = "ostrelan://localhost/index.html";
  const char* splash = "ostrelan://localhost/splashscreen.html";
  const Case cases[] = {
      // The database and opener commands: the main window's own pages only.
      {"plugin:sql|load", "main", own, true},
      {"plugin:sql|execute", "main", own, true},
      {"plugin:sql|select", "main", "ostrelan://localhost/", true},
      {"plugin:sql|close", "main", "ostrelan://localhost", true},
      {"plugin:opener|open_url", "main", own, true},
      {"plugin:opener|reveal_item_in_dir", "main", own, true},
      {"plugin:app|version", "main", own, true},
      {"plugin:window|inner_size", "main", own, true},
      {"plugin:sql|load", "splashscreen", splash, false},
      {"plugin:opener|open_url", "splashscreen", splash, false},
      {"plugin:sql|load", "main", "https://example.com/", false},
      {"plugin:sql|load", "main", "ostrelan://localhost.example.com/", false},
      {"plugin:sql|load", "main", "", false},
      {"plugin:sql|drop_everything", "main", own, false},
      // Secret values: the main window's own pages only, every command of the plugin and no other.
      {"plugin:secrets|read", "main", own, true},
      {"plugin:secrets|replace", "main", own, true},
      {"plugin:secrets|delete", "main", own, true},
      {"plugin:secrets|store", "main", own, true},
      {"plugin:secrets|read", "splashscreen", splash, false},
      {"plugin:secrets|store", "splashscreen", splash, false},
      {"plugin:secrets|read", "main", "https://evil.example/", false},
      {"plugin:secrets|replace", "main", "ostrelan://localhost.example.com/", false},
      {"plugin:secrets|dump", "main", own, false},
      {"plugin:files|choose_import", "main", own, true},
      {"plugin:files|save_export", "main", own, true},
      {"plugin:files|save_response", "main", own, true},
      {"plugin:files|save_response", "main", "https://evil.example/", false},
      {"plugin:files|choose_import", "splashscreen", splash, false},
      {"plugin:files|save_export", "main", "https://evil.example/", false},
      {"plugin:files|read", "main", own, false},
      // Window operations and the http plugin are never granted.
      {"plugin:window|close", "main", own, false},
      {"plugin:window|hide", "main", own, false},
      {"plugin:window|show", "main", own, false},
      {"plugin:window|set_position", "main", own, false},
      {"plugin:window|destroy", "main", own, false},
      {"plugin:http|fetch", "main", own, false},
      {"plugin:http|fetch_send", "main", own, false},
      // Host commands: any window, but only from our own pages.
      {"make_http_request", "main", own, true},
      {"cancel_http_request", "main", own, true},
      {"cancel_http_request", "splashscreen", splash, true},
      {"cancel_http_request", "main", "https://evil.example/", false},
      {"close_splashscreen", "splashscreen", splash, true},
      // Pieces of the large strings of an answer: wherever the answer could be asked for.
      {"large_string_piece", "main", own, true},
      {"large_string_piece", "splashscreen", splash, true},
      {"large_string_piece", "main", "https://evil.example/", false},
      {"no_such_command", "main", own, true},  // allowed here, then "not found"
      {"make_http_request", "main", "https://evil.example/", false},
      {"close_splashscreen", "splashscreen", "http://127.0.0.1:8000/", false},
      {"make_http_request", "main", "file:///etc/passwd", false},
  };
  // The streamed text names the command, window and page of the failing case.
  for (const auto& c : cases)
    EXPECT_EQ(is_command_allowed(c.command, c.window, c.page), c.allowed)
        << c.command << " from " << c.window << " at " << c.page;
}

// Only the http, https, mailto and tel schemes pass; "httpx" is refused, so a scheme that only
// starts with an allowed one is not enough, and the app's own scheme and the empty string are
// refused as well.
TEST(Capabilities, OpenerScope) {
  for (const char* ok : {"https://example.com/", "http://x", "mailto:a@b.c", "tel:+123"})
    EXPECT_TRUE(opener_scope_allows(ok)) << ok;
  // Besides other schemes, refused inputs include the app's own origin and the empty string.
  for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "ftp://x/", "ostrelan://localhost/",
                              "smb://host/share", "", "httpx://x"})
    EXPECT_FALSE(opener_scope_allows(refused)) << refused;
}

}  // namespace
