// Every command call from a page goes through here: permission check, look-up, then the
// handler as a task on the thread pool. Guarantees one answer per call, whatever the handler does.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/json.h"
#include "core/answer.h"
#include "core/page_load.h"
#include "core/plugin.h"
#include "core/thread_pool.h"

namespace ostrelan {

// Who is calling: the window label and the URL of the page the call came from, and that load of
// the page (empty for a caller that is no page, such as a test).
struct CallOrigin {
  std::string window;
  std::string page_url;
  PageRef page = {};
};

// A command whose answer depends on who calls: a page takes only the strings kept for it.
using CallerHandler = std::function<void(const Json& args, const CallOrigin& origin, Reply reply)>;

class CommandRegistry {
 public:
  explicit CommandRegistry(ThreadPool& pool);

  void add_host_command(const std::string& name, CommandHandler handler);
  // A command whose preparer runs at dispatch, in arrival order (see CommandPreparer).
  void add_ordered_host_command(const std::string& name, CommandPreparer prepare);
  // A command told who calls; it runs on a worker like any other.
  void add_caller_command(const std::string& name, CallerHandler handler);
  void add_plugin(Plugin plugin);  // in registration order

  // Answers through `reply` exactly once, on a worker thread or (for refusals) right away.
  void dispatch(const std::string& command, Json args, const CallOrigin& origin, Reply reply);

  std::vector<std::string> page_scripts() const;
  std::vector<std::string> plugin_names() const;
  // Runs every plugin's exit hook, in registration order.
  void run_exit_hooks();

 private:
  // What every kind of command becomes: the handler to queue, made at dispatch.
  using Preparer = std::function<CommandHandler(const Json& args, const CallOrigin& origin)>;

  ThreadPool& pool_;
  std::map<std::string, Preparer> commands_;
  std::vector<Plugin> plugins_;
};

// Wraps a reply so that it fires once: later calls are dropped, and if every copy is
// destroyed without an answer the call fails with an error instead of hanging the page.
Reply once_only(Reply reply, std::string command);

}  // namespace ostrelan
