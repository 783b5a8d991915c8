// Reading command arguments out of the call's JSON object, with the exact argument-error texts
// the page sees: "invalid args `url` for command `make_http_request`: <reason>".
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/json.h"

namespace ostrelan {

// Thrown by the readers below; the registry turns it into the call's error string.
class ArgumentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// How the JSON reader names a value it did not expect: "integer `5`", "null", "map", ...
std::string describe_json_value(const Json& value);

// "invalid type: <found>, expected <expected>"
std::string invalid_type_message(const Json& found, std::string_view expected);

class Args {
 public:
  Args(const Json& object, std::string command);

  // A required argument: missing -> "command X missing required key K".
  std::string required_string(std::string_view key) const;
  Json required_array(std::string_view key) const;
  Json required_object(std::string_view key) const;
  Json required_value(std::string_view key) const;
  // A map of string values, e.g. headers; null or missing is an error ("expected a map").
  Json required_string_map(std::string_view key) const;
  // A position or a count: an integer of 0 or more ("expected usize").
  std::size_t required_index(std::string_view key) const;

  // Optional: missing or null both mean absent.
  std::optional<std::string> optional_string(std::string_view key) const;
  // A map of string values that may be missing or null; any other shape is an error.
  std::optional<Json> optional_string_map(std::string_view key) const;
  std::optional<bool> optional_bool(std::string_view key) const;
  // An integer of 0 or more ("expected u64").
  std::optional<std::uint64_t> optional_count(std::string_view key) const;

  const std::string& command() const { return command_; }

 private:
  const Json* find(std::string_view key) const;
  const Json& need(std::string_view key) const;
  [[noreturn]] void fail(std::string_view key, const std::string& reason) const;
  void check_string_map(std::string_view key, const Json& value) const;

  const Json& object_;
  std::string command_;
};

}  // namespace ostrelan
