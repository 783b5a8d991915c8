// Which secret variables a call is about. Both stores key them the same way: project id,
// environment id ("" for the project's base variables, which is why an environment id is never
// empty) and variable name.
#pragma once
#include <map>
#include <optional>
#include <string>

namespace ostrelan::secrets {

using Values = std::map<std::string, std::string>;  // name -> value

// One scope: the base variables of a project, or one of its environments.
struct Scope {
  std::string project;
  std::string environment;  // "" for the base variables
};

// What a delete removes: one scope, or with no environment the whole project (base and every
// environment).
struct Target {
  std::string project;
  std::optional<std::string> environment;  // "" for the base variables only
};

}  // namespace ostrelan::secrets
