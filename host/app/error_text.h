// The headless harness's own error texts, for the lines only it reads (app/invoke_protocol.h).
#pragma once

namespace ostrelan::invoke::errors {

inline constexpr const char* kFileDialogAnswerNotPaths =
    "malformed line: fileDialogAnswer must be a list of paths, or null for a cancelled dialog";

}  // namespace ostrelan::invoke::errors
