/*
 * Builds the "app" plugin, whose three commands each answer a fixed text from the application
 * identity.
 */
#include "plugins/app_info_plugin.h"

#include <string>

#include "manifest/identity.h"

namespace ostrelan::plugins {
namespace {

CommandHandler constant(std::string_view value) {
  // The view is copied into the lambda, so the handler keeps its text after the argument is gone;
  // the call's arguments are ignored.
  return [text = std::string(value)](const Json&, Reply reply) { reply(Answer::success(text)); };
}

}  // namespace

Plugin app_info_plugin() {
  return Plugin{"app",
                {{"name", constant(manifest::kProductName)},
                 {"version", constant(manifest::kVersion)},
                 {"identifier", constant(manifest::kIdentifier)}},
                "",
                {}};
}

}  // namespace ostrelan::plugins
