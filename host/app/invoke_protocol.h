// Parsing of ostrelan-invoke's input lines and formatting of its asset answers.
#pragma once
#include <optional>
#include <string>

#include "assets/asset_server.h"
#include "core/command_registry.h"
#include "core/json.h"

namespace ostrelan::invoke {

struct Request {
  Json id;  // echoed back as is; null when absent
  std::string cmd;
  Json args = Json::object();
  CallOrigin origin;
  std::optional<std::string> asset;  // an asset request instead of a command
  std::string error;                 // non-empty: the line was malformed
};

Request parse_request(const std::string& line);
Json asset_line(const Json& id, const assets::AssetResponse& response);

}  // namespace ostrelan::invoke
