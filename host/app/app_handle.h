// What host commands may ask of the running application. The GUI posts these to the GTK main
// loop; the headless harness has no windows: it does nothing, and answers file dialogs with what
// its caller queued beforehand.
#pragma once
#include <deque>
#include <mutex>
#include <utility>

#include "files/file_dialog.h"

namespace ostrelan {

class AppHandle {
 public:
  virtual ~AppHandle() = default;
  // Show and focus the main window, then close the splash window. Never fails; returns at once.
  virtual void close_splashscreen() = 0;
  // Any thread. Shows a file dialog over the main window (see files::FileChooser).
  virtual void choose_files(files::FileDialogRequest request,
                            std::function<void(files::FileDialogAnswer)> answered) = 0;
};

class HeadlessApp : public AppHandle {
 public:
  void close_splashscreen() override {}

  // The next dialog is answered with `answer`, as if the user had chosen it; queued answers are
  // used in order, and a dialog with none queued is cancelled.
  void queue_file_dialog_answer(files::FileDialogAnswer answer) {
    std::lock_guard lock(mutex_);
    answers_.push_back(std::move(answer));
  }

  void choose_files(files::FileDialogRequest, std::function<void(files::FileDialogAnswer)> answered) override {
    files::FileDialogAnswer answer;
    {
      std::lock_guard lock(mutex_);
      if (!answers_.empty()) {
        answer = std::move(answers_.front());
        answers_.pop_front();
      }
    }
    answered(std::move(answer));
  }

 private:
  std::mutex mutex_;
  std::deque<files::FileDialogAnswer> answers_;
};

}  // namespace ostrelan
