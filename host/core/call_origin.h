// Who is calling a command: the window label and the URL of the page the call came from.
#pragma once
#include <functional>
#include <string>

namespace ostrelan {

struct CallOrigin {
  std::string window;
  std::string page_url;
};

// Whether the page at `origin` may call `command`. The registry asks before anything else; the
// application decides, so the registry knows nothing of windows or pages.
using CallPolicy = std::function<bool(const std::string& command, const CallOrigin& origin)>;

}  // namespace ostrelan
