// What a command asks of the desktop's file dialog, and how it is answered. The files plugin asks;
// the GUI shows GTK's native chooser on its main loop, the headless harness answers with what its
// test queued. Kept here, below both, so the plugin knows nothing of windows.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ostrelan::files {

struct FileDialogRequest {
  enum class Kind { open_many, open_one, save };
  Kind kind = Kind::open_many;
  std::string title;
  std::string accept_label;    // the button that confirms, e.g. "Import"
  std::string suggested_name;  // save only: the name the dialog starts with
};

// The chosen paths (one for a save), or nullopt when the user cancelled.
using FileDialogAnswer = std::optional<std::vector<std::string>>;

// Shows the dialog and calls `answered` exactly once, from any thread. Callable from any thread.
using FileChooser = std::function<void(FileDialogRequest request, std::function<void(FileDialogAnswer)> answered)>;

}  // namespace ostrelan::files
