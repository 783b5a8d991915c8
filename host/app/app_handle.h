// What host commands may ask of the running application. The GUI posts these to the GTK main
// loop; the headless harness has no windows and does nothing.
#pragma once

namespace ostrelan {

class AppHandle {
 public:
  virtual ~AppHandle() = default;
  // Show and focus the main window, then close the splash window. Never fails; returns at once.
  virtual void close_splashscreen() = 0;
};

class HeadlessApp : public AppHandle {
 public:
  void close_splashscreen() override {}
};

}  // namespace ostrelan
