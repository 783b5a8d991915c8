// One command answer: a JSON result or an error string. Every command call ends in exactly one.
#pragma once
#include <functional>
#include <string>
#include <utility>

#include "core/json.h"

namespace ostrelan {

struct Answer {
  bool ok = false;
  Json value;  // the result when ok, otherwise a JSON string holding the error text
  // Every string in `value` is known to be valid UTF-8 (the command checked or decoded it), so
  // writing the answer out need not check it again: a 100 MB body takes a tenth of a second.
  bool utf8_checked = false;

  static Answer success(Json v) { return Answer{true, std::move(v)}; }
  static Answer failure(std::string message) { return Answer{false, Json(std::move(message))}; }
  const std::string& error() const { return value.get_ref<const std::string&>(); }
};

// Called exactly once per call, from any thread.
using Reply = std::function<void(Answer)>;

}  // namespace ostrelan
