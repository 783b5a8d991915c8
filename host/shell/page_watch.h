// Whether the page a bridge call came from is still there to take its answer. The view may have
// been destroyed, or its page replaced: a new document committed, or the page process died. An
// answer for a page that has gone is dropped rather than handed to whatever shows there now.
// The watch holds the page's load (core/page_load.h) and lets go of it when the page goes, so what
// was kept for that page is dropped too. Main thread only.
#pragma once
#include <memory>

#include <webkit2/webkit2.h>

#include "core/page_load.h"
#include "glib/owned.h"

namespace ostrelan::shell {

class PageWatch {
 public:
  // Starts watching `view`. The watch may outlive the view; it then reports every page as gone.
  static std::shared_ptr<PageWatch> attach(WebKitWebView* view);

  // The page the view shows now; changes whenever that page goes.
  PageRef current_page() const { return page_; }
  // The view while it exists, or empty.
  glib::Object<WebKitWebView> view() const { return view_.get(); }
  // The view while it exists and still shows `page`, or empty.
  glib::Object<WebKitWebView> view_showing(const PageRef& page) const;

 private:
  explicit PageWatch(WebKitWebView* view) : view_(view) {}
  void next_page() { page_ = std::make_shared<PageLoad>(); }
  static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self);
  static void on_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer self);

  glib::Weak<WebKitWebView> view_;
  std::shared_ptr<PageLoad> page_ = std::make_shared<PageLoad>();
};

}  // namespace ostrelan::shell
