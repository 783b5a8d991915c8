#include "db/sql_plugin.h"

#include <memory>

#include "db/db_error.h"
#include "db/sql_commands.h"

namespace ostrelan::db {
namespace {

using Command = Json (*)(SqlState&, const Json&);

// Argument errors propagate to the command registry, which answers them; database errors
// are answered here with their own text.
CommandHandler handler(std::shared_ptr<SqlState> state, Command command) {
  return [state = std::move(state), command](const Json& args, Reply reply) {
    Json result;
    try {
      result = command(*state, args);
    } catch (const DbError& e) {
      reply(Answer::failure(e.what()));
      return;
    }
    reply(Answer::success(std::move(result)));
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
      {"load", handler(state, load_command)},
      {"execute", handler(state, execute_command)},
      {"select", handler(state, select_command)},
      {"close", handler(state, close_command)},
      {"batch", handler(state, batch_command)},
  };
  plugin.on_exit = [state] { state->registry.close_all(); };
  return plugin;
}

}  // namespace ostrelan::db
