// Every command call from a page goes through here: permission check (by the policy the
// application hands in), look-up, then the handler as a task on the thread pool. Guarantees one
// answer per call, whatever the handler does.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/answer.h"
#include "core/call_origin.h"
#include "core/json.h"
#include "core/plugin.h"
#include "core/thread_pool.h"

namespace ostrelan {

// A command whose answer depends on who calls: a page takes only the strings kept for it.
using CallerHandler = std::function<void(const Json& args, const CallOrigin& origin, Reply reply)>;
// An ordered command told who calls: its preparer runs at dispatch, in arrival order.
using CallerPreparer = std::function<CommandHandler(const Json& args, const CallOrigin& origin)>;

class CommandRegistry {
 public:
  CommandRegistry(ThreadPool& pool, CallPolicy allowed);

  void add_host_command(const std::string& name, CommandHandler handler);
  // A command whose preparer runs at dispatch, in arrival order (see CommandPreparer).
  void add_ordered_host_command(const std::string& name, CommandPreparer prepare);
  // A command told who calls; it runs on a worker like any other.
  void add_caller_command(const std::string& name, CallerHandler handler);
  void add_ordered_caller_command(const std::string& name, CallerPreparer prepare);
  void add_plugin(Plugin plugin);  // in registration order

  // Answers through `reply` exactly once, on a worker thread or (for refusals) right away.
  void dispatch(const std::string& command, Json args, const CallOrigin& origin, Reply reply);

  // Whether the policy lets the page at `origin` call `command`: for a command whose argument
  // reaches what another command guards (a file body and the files group).
  bool allows(const std::string& command, const CallOrigin& origin) const { return allowed_(command, origin); }

  std::vector<std::string> page_scripts() const;
  std::vector<std::string> plugin_names() const;
  // Runs every plugin's exit hook, in registration order.
  void run_exit_hooks();

 private:
  // What every kind of command becomes: the handler to queue, made at dispatch.
  using Preparer = CallerPreparer;

  ThreadPool& pool_;
  CallPolicy allowed_;
  std::map<std::string, Preparer> commands_;
  std::vector<Plugin> plugins_;
};

// Wraps a reply so that it fires once: later calls are dropped, and if every copy is
// destroyed without an answer the call fails with an error instead of hanging the page.
Reply once_only(Reply reply, std::string command);

}  // namespace ostrelan
