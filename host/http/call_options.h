// What a caller may choose about one make_http_request call beyond the request itself. The
// defaults are the command's behaviour when the caller chooses nothing.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "core/kept_bodies.h"
#include "response_body/kept_trees.h"

namespace ostrelan::http {

struct CallOptions {
  std::uint64_t timeout_ms = 0;  // the whole call: every hop and the body; 0 = no limit
  bool verify_certificates = true;
  bool follow_redirects = true;
  bool timing = false;       // the record also carries the phases of the call (see call_timing.h)
  bool header_list = false;  // ... and every response header in arrival order (response_record.h)
  // Where the raw body is kept, under which key (kept_bodies.h); none when null.
  KeptBodies* kept_bodies = nullptr;
  std::string keep_as;
  // A decoded text of at least this many bytes that is JSON has its tree built and kept in
  // `kept_trees` under keep_as, and the record carries the tree's size instead of the body
  // (response_body/json_tree.h); none when unset or kept_trees is null.
  response_body::KeptTrees* kept_trees = nullptr;
  std::optional<std::uint64_t> tree_above;
};

}  // namespace ostrelan::http
