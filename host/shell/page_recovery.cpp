/*
 * Each watched view gets a Watched record, owned here, whose address is the data of its
 * web-process-terminated handler; a death not asked for through the API reaches page_died, which
 * reloads the packaged page while the record's restart budget allows. Past that the record is
 * left, and only the interface role also sets gave_up_ and shows a dialog whose response runs
 * quit_.
 */
#include "shell/page_recovery.h"

#include <cstdio>

namespace ostrelan::shell {
namespace {

const char* what_happened(WebKitWebProcessTerminationReason reason) {
  return reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "its page process went over its memory limit"
                                                            : "its page process crashed";
}

}  // namespace

PageRecovery::PageRecovery(std::function<void()> quit) : quit_(std::move(quit)) {}

PageRecovery::~PageRecovery() {
  // A view already destroyed took its handlers with it, so only living views are disconnected.
  for (auto& watched : watched_)
    if (auto view = watched->view.get()) g_signal_handler_disconnect(view.get(), watched->handler);
}

void PageRecovery::watch(WebKitWebView* view, const std::string& label, const std::string& page_uri, Role role) {
  auto watched = std::make_unique<Watched>();
  watched->owner = this;
  watched->label = label;
  watched->page_uri = page_uri;
  watched->role = role;
  watched->view.set(view);
  // The record sits behind a unique_ptr, so its address stays valid as the vector grows.
  watched->handler = g_signal_connect(view, "web-process-terminated", G_CALLBACK(on_terminated), watched.get());
  watched_.push_back(std::move(watched));
}

gboolean PageRecovery::on_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer data) {
  auto* watched = static_cast<Watched*>(data);
  // Only our own code could ask for a termination, and it never does; that is not a death to repair.
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return FALSE;
  watched->owner->page_died(*watched, view, reason);
  return FALSE;
}

void PageRecovery::page_died(Watched& watched, WebKitWebView* view, WebKitWebProcessTerminationReason reason) {
  // A left page is never reloaded again, whatever ends its process later.
  if (watched.left) return;  // nothing was loaded that could have died
  // The budget, given this death's time, decides whether another reload is allowed.
  if (watched.budget.restart_after_death(RestartBudget::Clock::now())) {
    std::fprintf(stderr, "Ostrelan: the page of window %s ended (%s); reloading %s\n", watched.label.c_str(),
                 what_happened(reason), watched.page_uri.c_str());
    // The same view loads again, so its Watched record and handler carry over to the new process.
    webkit_web_view_load_uri(view, watched.page_uri.c_str());
    return;
  }
  std::fprintf(stderr, "Ostrelan: the page of window %s ended (%s), %zu times within a minute; not reloading it\n",
               watched.label.c_str(), what_happened(reason), kDeathLimit);
  watched.left = true;
  // The splash is only logged and left; it goes away by itself.
  if (watched.role != Role::interface) return;
  gave_up_ = true;
  // gave_up_ is set before the dialog shows, so gave_up() already reads true while it is up.
  show_give_up_dialog(view);
}

void PageRecovery::show_give_up_dialog(WebKitWebView* view) {
  // Over the dying window when it is on screen; on its own (centred) while start-up still hides it.
  GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view));
  // gtk_widget_get_toplevel returns the widget itself when no window holds it, hence the
  // GTK_IS_WINDOW check.
  GtkWindow* parent = GTK_IS_WINDOW(top) && gtk_widget_get_visible(top) ? GTK_WINDOW(top) : nullptr;
  GtkWidget* dialog =
      gtk_message_dialog_new(parent, GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                             GTK_MESSAGE_ERROR, GTK_BUTTONS_NONE, "Ostrelan's interface keeps crashing");
  gtk_message_dialog_format_secondary_text(
      GTK_MESSAGE_DIALOG(dialog),
      "The process that shows the interface stopped %zu times within a minute, so it is not being started again. "
      "Everything already saved is safe in the database. Quit, then start Ostrelan again.",
      kDeathLimit);
  gtk_window_set_title(GTK_WINDOW(dialog), "Ostrelan");
  gtk_window_set_position(GTK_WINDOW(dialog), parent ? GTK_WIN_POS_CENTER_ON_PARENT : GTK_WIN_POS_CENTER);
  gtk_dialog_add_button(GTK_DIALOG(dialog), "_Quit", GTK_RESPONSE_CLOSE);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_CLOSE);
  // Any way of dismissing it (the button, Escape, the window manager's close) means Quit.
  g_signal_connect(dialog, "response", G_CALLBACK(on_dialog_response), this);
  gtk_widget_show(dialog);
}

void PageRecovery::on_dialog_response(GtkDialog* dialog, gint, gpointer self) {
  // The dialog is destroyed before quit_ runs, so nothing of it stays showing while the program
  // ends.
  gtk_widget_destroy(GTK_WIDGET(dialog));
  static_cast<PageRecovery*>(self)->quit_();
}

}  // namespace ostrelan::shell
