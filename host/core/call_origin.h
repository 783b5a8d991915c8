// Who is calling a command: the window label, the URL of the page the call came from, and that
// load of the page (empty for a caller that is no page, such as a test).
#pragma once
#include <functional>
#include <string>

#include "core/page_load.h"

namespace ostrelan {

struct CallOrigin {
  std::string window;
  std::string page_url;
  PageRef page = {};
};

// Whether the page at `origin` may call `command`. The registry asks before anything else; the
// application decides, so the registry knows nothing of windows or pages.
using CallPolicy = std::function<bool(const std::string& command, const CallOrigin& origin)>;

}  // namespace ostrelan
