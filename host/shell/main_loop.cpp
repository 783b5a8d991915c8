#include "shell/main_loop.h"

#include <glib.h>

#include "glib/owned.h"

namespace ostrelan::shell {
namespace {

using Work = std::function<void()>;

gboolean run_once(gpointer data) {
  try {
    (*static_cast<Work*>(data))();
  } catch (...) {
    // Nothing posted here may take the main loop down.
  }
  return G_SOURCE_REMOVE;
}

void free_work(gpointer data) { delete static_cast<Work*>(data); }

}  // namespace

void post_to_main(std::function<void()> work) {
  // An idle source at default priority, as g_main_context_invoke would add from another thread;
  // sources of one priority are dispatched in the order they were attached.
  glib::Owned<GSource, g_source_unref> source(g_idle_source_new());
  g_source_set_priority(source.get(), G_PRIORITY_DEFAULT);
  g_source_set_callback(source.get(), run_once, new Work(std::move(work)), free_work);
  g_source_attach(source.get(), nullptr);
}

}  // namespace ostrelan::shell
