// Who may call what. Host commands (no "plugin:" prefix) are open to our own packaged pages in
// any window; plugin commands only to the main window's packaged pages and only those granted.
// A page from anywhere else gets nothing at all.
#pragma once
#include <string>
#include <string_view>

#include "core/call_origin.h"

namespace ostrelan::manifest {

bool is_packaged_page(std::string_view page_url);
bool is_command_allowed(std::string_view command, std::string_view window, std::string_view page_url);
// The same, as the registry's call policy.
bool allows_call(const std::string& command, const CallOrigin& origin);

// The opener's scope: mailto:*, tel:*, http://*, https://*.
bool opener_scope_allows(std::string_view url);

}  // namespace ostrelan::manifest
