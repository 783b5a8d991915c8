#include "shell/gtk_app_handle.h"

namespace ostrelan::shell {

void GtkAppHandle::set_windows(GtkWindow* main, GtkWindow* splash) {
  main_ = main;
  splash_ = splash;
  if (main_) g_object_add_weak_pointer(G_OBJECT(main_), reinterpret_cast<gpointer*>(&main_));
  if (splash_) g_object_add_weak_pointer(G_OBJECT(splash_), reinterpret_cast<gpointer*>(&splash_));
}

void GtkAppHandle::close_splashscreen() { g_main_context_invoke(nullptr, run_on_main, this); }

gboolean GtkAppHandle::run_on_main(gpointer data) {
  auto* self = static_cast<GtkAppHandle*>(data);
  if (self->main_) {
    gtk_widget_show(GTK_WIDGET(self->main_));
    gtk_window_present(self->main_);
  }
  if (self->splash_) gtk_widget_destroy(GTK_WIDGET(self->splash_));
  return G_SOURCE_REMOVE;
}

}  // namespace ostrelan::shell
