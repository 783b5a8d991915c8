// The application's fixed identity and the scheme its packaged pages are served on.
#pragma once
#include <string_view>

#include "manifest/version.h"  // kVersion

namespace ostrelan::manifest {

inline constexpr std::string_view kProductName = "Ostrelan";
inline constexpr std::string_view kIdentifier = "dev.pelloric.ostrelan";

// Packaged pages live on ostrelan://localhost/...; nothing else counts as our own page.
inline constexpr std::string_view kScheme = "ostrelan";
inline constexpr std::string_view kOrigin = "ostrelan://localhost";

}  // namespace ostrelan::manifest
