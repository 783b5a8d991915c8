// GTK's native file chooser (GtkFileChooserNative, so desktop portals work) for a command's file
// dialog: modal over `parent`, answered once with the chosen paths or, when the user cancels or
// the dialog goes away unanswered, nullopt. Main thread only.
#pragma once
#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <mutex>

#include "files/file_dialog.h"

namespace ostrelan::shell {

// A dialog's answer, given at most once however many ways it ends. Any thread.
class PendingFileDialog {
 public:
  explicit PendingFileDialog(std::function<void(files::FileDialogAnswer)> answered) : answered_(std::move(answered)) {}
  void answer(files::FileDialogAnswer paths) {
    std::function<void(files::FileDialogAnswer)> answered;
    {
      std::lock_guard lock(mutex_);
      answered = std::move(answered_);
      answered_ = nullptr;
    }
    if (answered) answered(std::move(paths));
  }
  bool answered() const {
    std::lock_guard lock(mutex_);
    return !answered_;
  }

 private:
  mutable std::mutex mutex_;
  std::function<void(files::FileDialogAnswer)> answered_;
};

void show_file_dialog(GtkWindow* parent, const files::FileDialogRequest& request,
                      std::shared_ptr<PendingFileDialog> pending);

}  // namespace ostrelan::shell
