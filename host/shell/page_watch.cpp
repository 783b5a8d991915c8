#include "shell/page_watch.h"

namespace ostrelan::shell {
namespace {

// The view's signal handlers keep the watch alive for as long as they stay connected, that is
// until the view is finalized.
void release_watch(gpointer data, GClosure*) { delete static_cast<std::shared_ptr<PageWatch>*>(data); }

PageWatch& watch_of(gpointer data) { return **static_cast<std::shared_ptr<PageWatch>*>(data); }

}  // namespace

std::shared_ptr<PageWatch> PageWatch::attach(WebKitWebView* view) {
  std::shared_ptr<PageWatch> watch(new PageWatch(view));
  g_signal_connect_data(view, "load-changed", G_CALLBACK(on_load_changed), new std::shared_ptr<PageWatch>(watch),
                        release_watch, GConnectFlags(0));
  g_signal_connect_data(view, "web-process-terminated", G_CALLBACK(on_process_terminated),
                        new std::shared_ptr<PageWatch>(watch), release_watch, GConnectFlags(0));
  return watch;
}

glib::Object<WebKitWebView> PageWatch::view_showing(const PageRef& page) const {
  if (!same_page(page, page_)) return {};
  return view();
}

// A committed load has replaced the document. Messages of one page process arrive in order, so
// every call of the old document came in before this, and every call of the new one after it.
void PageWatch::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  if (event == WEBKIT_LOAD_COMMITTED) watch_of(self).next_page();
}

void PageWatch::on_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer self) {
  watch_of(self).next_page();
}

}  // namespace ostrelan::shell
