// The application handle of the GUI: window operations asked for by commands on worker threads
// are posted to the main loop and carried out there in order.
#pragma once
#include <gtk/gtk.h>

#include "app/app_handle.h"

namespace ostrelan::shell {

class GtkAppHandle : public AppHandle {
 public:
  // Main thread only. Windows are tracked weakly: a destroyed window reads as missing.
  void set_windows(GtkWindow* main, GtkWindow* splash);
  // Any thread. Show, then focus the main window, then close the splash; missing windows are skipped.
  void close_splashscreen() override;

 private:
  static gboolean run_on_main(gpointer self);
  GtkWindow* main_ = nullptr;
  GtkWindow* splash_ = nullptr;
};

}  // namespace ostrelan::shell
