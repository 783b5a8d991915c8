// The "files" group: the dialogs of import and export and the user's files they name. Granted to
// the main window's own page only (manifest/capabilities.cpp), like the database.
//   choose_import {}                          -> null (cancelled) or read_import_files' answer
//   save_export {suggested_name, text, companions?: [{name, text}]}
//                                             -> null (cancelled) or write_export's answer
//   save_response {key, suggested_name}       -> null (cancelled) or {"path"}: the raw bytes kept
//                                                under `key` (core/kept_bodies.h), written whole
//   choose_body_file {}                       -> null (cancelled) or {"path", "name", "size"}: a
//                                                file to send as a body, named, never read here
// Each shows its dialog through `chooser` and waits for it on its worker thread; the reading and
// writing happen there too, never on the windows' main loop.
#pragma once
#include "core/kept_bodies.h"
#include "core/plugin.h"
#include "files/file_dialog.h"

namespace ostrelan::files {

Plugin files_plugin(FileChooser chooser, const KeptBodies& kept_bodies);

}  // namespace ostrelan::files
