// The application handle of the GUI: window operations asked for by commands on worker threads
// are posted to the main loop and carried out there in order.
#pragma once
#include <gtk/gtk.h>

#include "app/app_handle.h"
#include "glib/owned.h"

namespace ostrelan::shell {

class GtkAppHandle : public AppHandle {
 public:
  // Main thread only. Windows are tracked weakly: a destroyed window reads as missing.
  void set_windows(GtkWindow* main, GtkWindow* splash);
  // Any thread. Show, then focus the main window, then close the splash; missing windows are skipped.
  void close_splashscreen() override;
  // Main thread. Brings the program to the front when it is started a second time: the main window,
  // or the splash while start-up is still going on (the main window is shown when the interface is
  // ready, not before).
  void present();

 private:
  glib::Weak<GtkWindow> main_;
  glib::Weak<GtkWindow> splash_;
};

}  // namespace ostrelan::shell
