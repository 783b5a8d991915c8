/*
 * Fills the registry that both executables share: six plugin groups first, then the host's own
 * commands. Each host command is bound to the one service it works on. The lambdas keep references
 * to `app`, `registry` and the objects the services point at, so all of these must outlive the
 * registry's last call. make_http_request and cancel_http_request are registered as ordered; the
 * rest are plain host or caller commands.
 */
#include "app/assemble.h"

#include "core/call_format.h"
#include "db/sql_plugin.h"
#include "files/files_plugin.h"
#include "http/cancel_command.h"
#include "http/http_command.h"
#include "http/kept_commands.h"
#include "plugins/app_info_plugin.h"
#include "plugins/http_plugin.h"
#include "plugins/opener_plugin.h"
#include "response_body/tree_commands.h"
#include "secrets/secrets_plugin.h"

namespace ostrelan {

void assemble_commands(CommandRegistry& registry, AppHandle& app, CommandServices services) {
  registry.add_plugin(db::sql_plugin({{"sqlite:ostrelan.db", db::ostrelan_migrations()}}));
  registry.add_plugin(plugins::opener_plugin());
  registry.add_plugin(plugins::http_plugin());
  // The shell's own read-only group, after the three plugins.
  registry.add_plugin(plugins::app_info_plugin());
  registry.add_plugin(secrets::secrets_plugin());
  // The files plugin never opens a dialog itself. Each request goes to AppHandle::choose_files, so
  // the GUI shows a real dialog and the headless harness answers from its queue.
  registry.add_plugin(
      files::files_plugin([&app](files::FileDialogRequest request,
                                 auto answered) { app.choose_files(std::move(request), std::move(answered)); },
                          services.kept_bodies));

  // Ordered: a cancel reaches every request dispatched before it, even one still being built.
  // A file body reads the user's files, as the files group does: granted where that group is.
  registry.add_ordered_caller_command(
      "make_http_request",
      http::make_http_request_on(
          services.io_loop, services.kept_bodies,
          [&registry](const CallOrigin& origin) { return registry.allows("plugin:files|choose_body_file", origin); },
          &services.kept_trees));
  // Cancelling reaches transfers through the same io_loop that make_http_request starts them on.
  registry.add_ordered_host_command("cancel_http_request", http::cancel_http_request_on(services.io_loop));
  // The init-capture binds `loop` to the IoLoop object itself, not to the by-value `services`
  // parameter, which is gone once this function returns; the same holds for every capture below.
  registry.add_host_command("http_progress", [&loop = services.io_loop](const Json& args, Reply reply) {
    http::http_progress_command(loop, args, std::move(reply));
  });
  // response_bytes and release_response work on the same kept_bodies store that make_http_request
  // and the files plugin were given.
  registry.add_host_command("response_bytes", [&kept = services.kept_bodies](const Json& args, Reply reply) {
    http::response_bytes_command(kept, args, std::move(reply));
  });
  registry.add_host_command("release_response", [&kept = services.kept_bodies](const Json& args, Reply reply) {
    http::release_response_command(kept, args, std::move(reply));
  });
  // Tree lines and text come from kept_trees, which each executable builds over kept_bodies;
  // searches run through body_searches.
  registry.add_host_command("response_tree_lines", [&trees = services.kept_trees](const Json& args, Reply reply) {
    response_body::response_tree_lines_command(trees, args, std::move(reply));
  });
  registry.add_host_command("response_text", [&trees = services.kept_trees](const Json& args, Reply reply) {
    response_body::response_text_command(trees, args, std::move(reply));
  });
  registry.add_host_command("response_search", [&searches = services.body_searches](const Json& args, Reply reply) {
    response_body::response_search_command(searches, args, std::move(reply));
  });
  registry.add_caller_command(kLargeStringPieceCommand, large_string_piece(services.large_strings));
  // The reply is always success with null, sent right after the call, since close_splashscreen
  // cannot fail.
  registry.add_host_command("close_splashscreen", [&app](const Json&, Reply reply) {
    app.close_splashscreen();
    reply(Answer::success(nullptr));
  });
}

}  // namespace ostrelan
