// What a caller may choose about one make_http_request call beyond the request itself. The
// defaults are the command's behaviour when the caller chooses nothing.
#pragma once
#include <cstdint>
#include <string>

#include "core/kept_bodies.h"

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
};

}  // namespace ostrelan::http
