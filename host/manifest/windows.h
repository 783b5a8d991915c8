// The two windows created at start-up, in creation order.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace ostrelan::manifest {

struct WindowDefinition {
  std::string label;
  std::string page;                  // packaged asset path from the root, e.g. "/index.html"
  std::optional<std::string> title;  // none: the window manager sees the product name
  int width = 0, height = 0;
  std::optional<int> min_width, min_height;
  bool visible = true;
  bool decorated = true;
  bool splash = false;  // hinted to the window manager as a splash screen
};

const std::vector<WindowDefinition>& windows();

// The page's full URL on the app's own scheme, e.g. "ostrelan://localhost/index.html".
std::string page_url(const WindowDefinition& window);

inline constexpr const char* kMainLabel = "main";
inline constexpr const char* kSplashLabel = "splashscreen";

}  // namespace ostrelan::manifest
