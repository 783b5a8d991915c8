// A shell plugin: a named group of commands ("plugin:<name>|<command>"), an optional script
// injected into every page, and a hook run when the application exits.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/json.h"
#include "core/answer.h"

namespace ostrelan {

// Runs on a worker thread. Must answer through `reply` exactly once, now or later from any
// thread. An ArgumentError thrown before answering becomes the argument-error text.
using CommandHandler = std::function<void(const Json& args, Reply reply)>;

// Runs on the thread that dispatches the call, in the order calls arrive, before anything is
// queued; returns the handler to run on a worker. For a command whose effect depends on the calls
// that came before it (a cancel and the request it names). May throw, like a handler.
using CommandPreparer = std::function<CommandHandler(const Json& args)>;

struct Plugin {
  std::string name;
  std::vector<std::pair<std::string, CommandHandler>> commands;
  std::string page_script;        // injected at document start of every page, may be empty
  std::function<void()> on_exit;  // may be empty
};

}  // namespace ostrelan
