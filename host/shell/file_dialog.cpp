#include "shell/file_dialog.h"

#include <string>
#include <vector>

#include "glib/owned.h"

namespace ostrelan::shell {
namespace {

struct DialogContext {
  std::shared_ptr<PendingFileDialog> pending;
};

// What an import reads: the formats it knows by their usual endings, or any file (the format is
// told from the content, not the name).
void add_import_filters(GtkFileChooser* chooser) {
  GtkFileFilter* known = gtk_file_filter_new();
  gtk_file_filter_set_name(known, "Collections, environments and API descriptions");
  for (const char* pattern : {"*.json", "*.yaml", "*.yml", "*.har", "*.txt", "*.sh", "*.curl"}) {
    gtk_file_filter_add_pattern(known, pattern);
  }
  gtk_file_chooser_add_filter(chooser, known);  // the chooser takes the floating reference
  GtkFileFilter* any = gtk_file_filter_new();
  gtk_file_filter_set_name(any, "All files");
  gtk_file_filter_add_pattern(any, "*");
  gtk_file_chooser_add_filter(chooser, any);
}

files::FileDialogAnswer chosen_paths(GtkFileChooser* chooser) {
  std::vector<std::string> paths;
  GSList* names = gtk_file_chooser_get_filenames(chooser);
  for (GSList* item = names; item; item = item->next) {
    glib::Text name(static_cast<char*>(item->data));
    if (name) paths.emplace_back(name.get());
  }
  g_slist_free(names);
  // A choice only the desktop can name (no local path, e.g. a remote location) is no choice here.
  if (paths.empty()) return std::nullopt;
  return paths;
}

void on_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  auto* context = static_cast<DialogContext*>(data);
  context->pending->answer(response == GTK_RESPONSE_ACCEPT ? chosen_paths(GTK_FILE_CHOOSER(dialog))
                                                           : files::FileDialogAnswer());
  // The dialog holds the context (freed with the signal's closure) and its own reference: both go.
  g_object_unref(dialog);
}

}  // namespace

void show_file_dialog(GtkWindow* parent, const files::FileDialogRequest& request,
                      std::shared_ptr<PendingFileDialog> pending) {
  const bool save = request.kind == files::FileDialogRequest::Kind::save;
  GtkFileChooserNative* native = gtk_file_chooser_native_new(
      request.title.c_str(), parent, save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN,
      request.accept_label.c_str(), "_Cancel");
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(native);
  if (save) {
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    gtk_file_chooser_set_current_name(chooser, request.suggested_name.c_str());
  } else if (request.kind == files::FileDialogRequest::Kind::open_many) {
    gtk_file_chooser_set_select_multiple(chooser, TRUE);
    add_import_filters(chooser);
  }
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(native), TRUE);
  g_signal_connect_data(
      native, "response", G_CALLBACK(on_response), new DialogContext{std::move(pending)},
      [](gpointer p, GClosure*) { delete static_cast<DialogContext*>(p); }, GConnectFlags(0));
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(native));
}

}  // namespace ostrelan::shell
