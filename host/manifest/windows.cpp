/*
 * Holds the start-up window table and builds each window's page URL from the packaged origin.
 */
#include "manifest/windows.h"

#include "manifest/identity.h"

namespace ostrelan::manifest {

const std::vector<WindowDefinition>& windows() {
  // Fields follow WindowDefinition's order: main starts hidden with a 960x640 minimum, and the
  // splash screen is shown without decorations.
  static const std::vector<WindowDefinition> table = {
      {kMainLabel, "/index.html", std::string("Ostrelan"), 1280, 720, 960, 640, false, true, false},
      {kSplashLabel, "/splashscreen.html", std::nullopt, 400, 260, std::nullopt, std::nullopt, true, false, true},
  };
  return table;
}

std::string page_url(const WindowDefinition& window) { return std::string(kOrigin) + window.page; }

}  // namespace ostrelan::manifest
