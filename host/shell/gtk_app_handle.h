// The application handle of the GUI: window operations asked for by commands on worker threads
// are posted to the main loop and carried out there in order.
#pragma once
#include <gtk/gtk.h>

#include "app/app_handle.h"
#include <memory>
#include <mutex>
#include <vector>

#include "glib/owned.h"
#include "shell/file_dialog.h"

namespace ostrelan::shell {

class GtkAppHandle : public AppHandle {
 public:
  // Main thread only. Windows are tracked weakly: a destroyed window reads as missing.
  void set_windows(GtkWindow* main, GtkWindow* splash);
  // Any thread. Show, then focus the main window, then close the splash; missing windows are skipped.
  void close_splashscreen() override;
  // Any thread. Shows GTK's native file chooser over the main window, on the main loop.
  void choose_files(files::FileDialogRequest request, std::function<void(files::FileDialogAnswer)> answered) override;
  // Main thread, once the main loop has ended: a dialog still open, or asked for too late to be
  // shown, is answered as cancelled, so the command waiting for it ends.
  ~GtkAppHandle() override;
  // Main thread. Brings the program to the front when it is started a second time: the main window,
  // or the splash while start-up is still going on (the main window is shown when the interface is
  // ready, not before).
  void present();

 private:
  glib::Weak<GtkWindow> main_;
  glib::Weak<GtkWindow> splash_;
  std::mutex dialogs_mutex_;
  std::vector<std::shared_ptr<PendingFileDialog>> dialogs_;
};

}  // namespace ostrelan::shell
