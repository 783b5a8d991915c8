// Registers the plugins (sql, opener, http, app, secrets, files, in that order) and the host's own commands.
// The GUI and the headless harness both build their registry here, so they answer alike.
#pragma once
#include "app/app_handle.h"
#include "core/command_registry.h"
#include "core/kept_bodies.h"
#include "core/large_string_store.h"
#include "http/io_loop.h"
#include "response_body/kept_trees.h"
#include "response_body/search_command.h"

namespace ostrelan {

// What the commands work with beyond their arguments. Each executable builds these at start and
// lets them go at exit after the registry's last call: the loop stopped before curl's global
// clean-up.
struct CommandServices {
  http::IoLoop& io_loop;                 // make_http_request's transfers, and their cancelling
  LargeStringStore& large_strings;       // the strings answered apart, handed out by large_string_piece
  KeptBodies& kept_bodies;               // the raw bodies of responses, kept for saving and previews
  response_body::KeptTrees& kept_trees;  // the tree lines of large JSON bodies, read by the page a window at a time
  response_body::BodySearches& body_searches;  // the searches of those bodies' texts
};

void assemble_commands(CommandRegistry& registry, AppHandle& app, CommandServices services);

}  // namespace ostrelan
