/*
 * Keeps named preparers that turn a call's args and origin into a handler, and dispatches each
 * call. The reply is wrapped by once_only, the policy and the lookup may refuse at once, the
 * preparer runs on the dispatching thread, and the handler runs as a pool task whose exceptions
 * become the answer.
 */
#include "core/command_registry.h"

#include <atomic>
#include <exception>
#include <utility>

#include "core/error_text.h"

namespace ostrelan {
namespace {

struct OnceState {
  Reply reply;
  std::string command;
  std::atomic<bool> done{false};
  // Runs when the last copy of the wrapped reply is destroyed; if nothing answered, the call gets
  // "command X ended without an answer".
  ~OnceState() {
    if (!done.exchange(true)) reply(Answer::failure(errors::ended_without_answer(command)));
  }
};

}  // namespace

Reply once_only(Reply reply, std::string command) {
  auto state = std::make_shared<OnceState>();
  state->reply = std::move(reply);
  state->command = std::move(command);
  return [state](Answer answer) {
    // exchange lets the first answer win even when copies answer from different threads; later
    // ones are dropped.
    if (!state->done.exchange(true)) state->reply(std::move(answer));
  };
}

CommandRegistry::CommandRegistry(ThreadPool& pool, CallPolicy allowed) : pool_(pool), allowed_(std::move(allowed)) {}

void CommandRegistry::add_host_command(const std::string& name, CommandHandler handler) {
  // Every kind of command is stored as a preparer; for a plain host command it ignores args and
  // origin and returns the stored handler.
  commands_[name] = [handler = std::move(handler)](const Json&, const CallOrigin&) { return handler; };
}

void CommandRegistry::add_ordered_host_command(const std::string& name, CommandPreparer prepare) {
  commands_[name] = [prepare = std::move(prepare)](const Json& args, const CallOrigin&) { return prepare(args); };
}

void CommandRegistry::add_caller_command(const std::string& name, CallerHandler handler) {
  // origin is copied into the handler, so it stays valid after dispatch returns.
  commands_[name] = [handler = std::move(handler)](const Json&, const CallOrigin& origin) -> CommandHandler {
    return [handler, origin](const Json& args, Reply reply) { handler(args, origin, std::move(reply)); };
  };
}

void CommandRegistry::add_ordered_caller_command(const std::string& name, CallerPreparer prepare) {
  commands_[name] = std::move(prepare);
}

void CommandRegistry::add_plugin(Plugin plugin) {
  // Plugin "fs" with command "read" registers "plugin:fs|read".
  for (auto& [cmd, handler] : plugin.commands) add_host_command("plugin:" + plugin.name + "|" + cmd, handler);
  plugins_.push_back(std::move(plugin));
}

void CommandRegistry::dispatch(const std::string& command, Json args, const CallOrigin& origin, Reply reply) {
  // Wrapped before any refusal, so every path, immediate or queued, answers through the once-only
  // reply.
  Reply answer = once_only(std::move(reply), command);
  if (!allowed_(command, origin)) {
    answer(Answer::failure(errors::not_allowed(command)));
    return;
  }
  auto it = commands_.find(command);
  if (it == commands_.end()) {
    answer(Answer::failure(errors::not_found(command)));
    return;
  }
  CommandHandler handler;
  try {
    // The preparer runs here, on the dispatching thread, so ordered commands prepare in arrival
    // order; an error it throws is answered at once and nothing is queued.
    handler = it->second(args, origin);
  } catch (const std::exception& e) {
    answer(Answer::failure(e.what()));
    return;
  }
  pool_.post([handler = std::move(handler), args = std::move(args), answer] {
    // The one place a command's exception becomes its answer: the text of an ArgumentError, a
    // database or any other error is exactly what the caller is told.
    try {
      handler(args, answer);
    } catch (const std::exception& e) {
      answer(Answer::failure(e.what()));
    } catch (...) {
      answer(Answer::failure(errors::kCommandFailed));
    }
  });
}

std::vector<std::string> CommandRegistry::page_scripts() const {
  std::vector<std::string> out;
  for (const auto& p : plugins_)
    if (!p.page_script.empty()) out.push_back(p.page_script);
  return out;
}

std::vector<std::string> CommandRegistry::plugin_names() const {
  std::vector<std::string> out;
  for (const auto& p : plugins_) out.push_back(p.name);
  return out;
}

void CommandRegistry::run_exit_hooks() {
  for (auto& p : plugins_)
    if (p.on_exit) p.on_exit();
}

}  // namespace ostrelan
