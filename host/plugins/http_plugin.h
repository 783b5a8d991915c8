// The shell's HTTP plugin: registered so its command names exist, but no capability grants any of
// them, so every call is refused before it runs. Requests go through make_http_request instead.
#pragma once
#include "core/plugin.h"

namespace ostrelan::plugins {

Plugin http_plugin();

}  // namespace ostrelan::plugins
