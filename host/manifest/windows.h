// The two windows created at start-up, in creation order.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace ostrelan::manifest {

struct WindowDefinition {
  std::string label;
  std::string page;                 // packaged asset path, resolved against kOrigin
  std::optional<std::string> title; // none: the window manager sees the product name
  int width = 0, height = 0;
  std::optional<int> min_width, min_height;
  bool visible = true;
  bool decorated = true;
  bool splash = false;              // hinted to the window manager as a splash screen
};

const std::vector<WindowDefinition>& windows();

inline constexpr const char* kMainLabel = "main";
inline constexpr const char* kSplashLabel = "splashscreen";

}  // namespace ostrelan::manifest
