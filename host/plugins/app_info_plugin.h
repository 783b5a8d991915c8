// The shell's read-only "app" group: the application's name, version and identifier.
#pragma once
#include "core/plugin.h"

namespace ostrelan::plugins {

Plugin app_info_plugin();

}  // namespace ostrelan::plugins
