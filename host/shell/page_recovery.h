// Brings a window's page back when its web process dies (a crash, or killed for using too much
// memory): one line on standard error, then the window's own packaged page loads again and the
// interface starts afresh from the database. A page that keeps dying is not reloaded in a loop:
// at its third death within a minute it is left as it is, and if the program cannot go on without
// it (the interface's page), a dialog says so and its Quit button ends the program.
// Main thread only.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "glib/owned.h"
#include "shell/restart_budget.h"

namespace ostrelan::shell {

class PageRecovery {
 public:
  // `quit` ends the program; it runs once the user has dismissed the dialog.
  explicit PageRecovery(std::function<void()> quit);
  ~PageRecovery();  // stops watching
  PageRecovery(const PageRecovery&) = delete;
  PageRecovery& operator=(const PageRecovery&) = delete;

  enum class Role { interface, transient };  // transient: the splash, which goes away by itself

  // `page_uri` is the packaged page the window loads, loaded again after a death.
  void watch(WebKitWebView* view, const std::string& label, const std::string& page_uri, Role role);
  // True once the interface's page is no longer being reloaded.
  bool gave_up() const { return gave_up_; }

  static constexpr std::size_t kDeathLimit = 3;
  static constexpr std::chrono::minutes kDeathPeriod{1};

 private:
  struct Watched {
    PageRecovery* owner;
    std::string label;
    std::string page_uri;
    Role role;
    glib::Weak<WebKitWebView> view;
    RestartBudget budget{kDeathLimit, kDeathPeriod};
    bool left = false;  // no longer reloaded
    gulong handler = 0;
  };

  static gboolean on_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer data);
  void page_died(Watched& watched, WebKitWebView* view, WebKitWebProcessTerminationReason reason);
  void show_give_up_dialog(WebKitWebView* view);
  static void on_dialog_response(GtkDialog* dialog, gint response, gpointer self);

  std::function<void()> quit_;
  std::vector<std::unique_ptr<Watched>> watched_;
  bool gave_up_ = false;  // the interface's page was left
};

}  // namespace ostrelan::shell
