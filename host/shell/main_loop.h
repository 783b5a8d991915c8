// The one way work reaches the GTK main loop from anywhere: command answers and window operations
// are queued on the default main context and run there in the order they were posted.
#pragma once
#include <functional>

namespace ostrelan::shell {

// Any thread; returns at once. `work` runs later on the main thread, never inside this call (even
// when called from the main thread, so a signal handler is never re-entered). Work still queued
// when the main loop has ended does not run.
void post_to_main(std::function<void()> work);

}  // namespace ostrelan::shell
