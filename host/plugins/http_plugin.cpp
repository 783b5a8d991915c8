#include "plugins/http_plugin.h"

#include "plugins/error_text.h"

namespace ostrelan::plugins {

Plugin http_plugin() {
  // The permission check refuses these names for every page, so the handler can only be reached
  // by a caller that bypasses it; answer plainly rather than fetch on its behalf.
  auto refused = [](const Json&, Reply reply) { reply(Answer::failure(errors::kHttpPluginUnavailable)); };
  Plugin p{"http", {}, "", {}};
  for (const char* name : {"fetch", "fetch_send", "fetch_read_body", "fetch_cancel", "fetch_cancel_body"})
    p.commands.emplace_back(name, refused);
  return p;
}

}  // namespace ostrelan::plugins
