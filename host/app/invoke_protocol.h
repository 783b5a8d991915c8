// ostrelan-invoke's lines. Each input line is one call in the window's call format
// (core/call_format.h), read by the same reader, with members of the harness's own beside it:
//   {"id": any, "window": label, "origin": page URL, ...the call}
// "id" is echoed in the answer (null when absent); "window" defaults to the main window and
// "origin" to that window's own packaged page. Or the line asks for a packaged asset instead:
//   {"id": any, "asset": path}
// or queues the answer of the next file dialog, as if the user had chosen those files (null: the
// user cancelled), answered {"id": id, "ok": null}:
//   {"id": any, "fileDialogAnswer": [path, ...] or null}
// Each answer is a line {"id": id, "ok": the call's answer} or {"id": id, "err": text}, malformed
// lines answered with the call format's texts; an asset's is {"id", "status", "content_type",
// "bytes", "sha256"}. Every line comes from one caller, the one page the harness stands for.
#pragma once
#include <optional>
#include <ostream>
#include <string>

#include "assets/asset_server.h"
#include "core/call_format.h"
#include "core/command_registry.h"
#include "core/json.h"
#include "files/file_dialog.h"

namespace ostrelan::invoke {

struct Request {
  Json id;  // echoed back as is; null when absent
  CallOrigin origin;
  std::optional<Call> call;
  std::optional<std::string> asset;  // an asset request instead of a call
  // A file dialog's answer to queue instead of a call (set: queue it; its value may be nullopt).
  std::optional<files::FileDialogAnswer> file_dialog_answer;
  std::string error;  // non-empty: the line was malformed, and neither is set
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
