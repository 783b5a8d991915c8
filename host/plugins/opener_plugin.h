// The opener plugin: opens web, mail and phone links with the desktop's default application
// (through GIO, never a shell), and injects the click handler that routes such links to it.
#pragma once
#include <string>

#include "core/plugin.h"

namespace ostrelan::plugins {

Plugin opener_plugin();

// The script injected into every page (link handling on).
const std::string& opener_click_script();

}  // namespace ostrelan::plugins
