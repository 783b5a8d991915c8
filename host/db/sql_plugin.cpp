#include "db/sql_plugin.h"

#include <memory>

#include "db/sql_commands.h"

namespace ostrelan::db {
namespace {

using Command = Json (*)(SqlState&, const Json&);

// Argument and database errors alike propagate to the command registry, which answers each
// with its text (a DbError's text is already the one the page expects).
CommandHandler handler(std::shared_ptr<SqlState> state, Command command) {
  return [state = std::move(state), command](const Json& args, Reply reply) {
    reply(Answer::success(command(*state, args)));
  };
}

}  // namespace

Plugin sql_plugin(std::map<std::string, std::vector<Migration>> migrations) {
  return sql_plugin(std::move(migrations), PoolOptions{});
}

Plugin sql_plugin(std::map<std::string, std::vector<Migration>> migrations, PoolOptions options) {
  auto state = std::make_shared<SqlState>(std::move(migrations), options);
  Plugin plugin;
  plugin.name = "sql";
  plugin.commands = {
      {"load", handler(state, load_command)},     {"execute", handler(state, execute_command)},
      {"select", handler(state, select_command)}, {"close", handler(state, close_command)},
      {"batch", handler(state, batch_command)},
  };
  plugin.on_exit = [state] { state->registry.close_all(); };
  return plugin;
}

}  // namespace ostrelan::db
