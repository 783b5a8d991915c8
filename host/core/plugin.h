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

struct Plugin {
  std::string name;
  std::vector<std::pair<std::string, CommandHandler>> commands;
  std::string page_script;        // injected at document start of every page, may be empty
  std::function<void()> on_exit;  // may be empty
};

}  // namespace ostrelan
