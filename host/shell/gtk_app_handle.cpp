#include "shell/gtk_app_handle.h"

#include "shell/main_loop.h"

namespace ostrelan::shell {

void GtkAppHandle::set_windows(GtkWindow* main, GtkWindow* splash) {
  main_.set(main);
  splash_.set(splash);
}

// The handle lives until the main loop has ended, so work posted here never outlives it.
void GtkAppHandle::close_splashscreen() {
  post_to_main([this] {
    if (auto main = main_.get()) {
      gtk_widget_show(GTK_WIDGET(main.get()));
      gtk_window_present(main.get());
    }
    if (auto splash = splash_.get()) gtk_widget_destroy(GTK_WIDGET(splash.get()));
  });
}

void GtkAppHandle::choose_files(files::FileDialogRequest request,
                                std::function<void(files::FileDialogAnswer)> answered) {
  // Kept here, not only in the posted work: work posted after the main loop has ended never runs.
  auto pending = std::make_shared<PendingFileDialog>(std::move(answered));
  {
    std::lock_guard lock(dialogs_mutex_);
    std::erase_if(dialogs_, [](const auto& dialog) { return dialog->answered(); });
    dialogs_.push_back(pending);
  }
  post_to_main([this, request = std::move(request), pending]() mutable {
    auto main = main_.get();
    show_file_dialog(main ? main.get() : nullptr, request, std::move(pending));
  });
}

GtkAppHandle::~GtkAppHandle() {
  std::lock_guard lock(dialogs_mutex_);
  for (auto& dialog : dialogs_) dialog->answer(std::nullopt);
}

void GtkAppHandle::present() {
  auto main = main_.get();
  auto splash = splash_.get();
  if (main && (gtk_widget_get_visible(GTK_WIDGET(main.get())) || !splash)) {
    gtk_window_present(main.get());
  } else if (splash) {
    gtk_window_present(splash.get());
  }
}

}  // namespace ostrelan::shell
