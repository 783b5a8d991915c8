// Parsing of ostrelan-invoke's input lines and formatting of its asset answers.
#pragma once
#include <optional>
#include <ostream>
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

// {"id": id, "ok": value} or {"id": id, "err": text}; the answer's value is moved, never copied.
Json answer_line(const Json& id, Answer&& answer);

// Writes `line` as one line of JSON straight to `out`, ill-formed UTF-8 replaced. Written as it
// is serialised: a response body escaped for JSON can be several times its size, and is never
// held whole as text.
void write_line(std::ostream& out, const Json& line);

}  // namespace ostrelan::invoke
