// The JSON type used across the host. Ordered, because the key order of records such as
// HttpResponse and of result rows is part of what callers see.
#pragma once
#include <nlohmann/json.hpp>

namespace ostrelan {
using Json = nlohmann::ordered_json;
}
