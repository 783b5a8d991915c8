// The commands over the raw response bodies kept by make_http_request's `keepAs`:
//   response_bytes {key, offset?, length?} -> {"size": all bytes kept, "base64": the range}
//                                             at most 16 MiB a call: for an image preview
//   release_response {key}                 -> null; the key holds nothing afterwards
// A key with nothing kept (never sent, sent again since, or released) answers kNotKept.
#pragma once
#include "core/answer.h"
#include "core/json.h"
#include "core/kept_bodies.h"

namespace ostrelan::http {

inline constexpr std::size_t kMaxBytesPerRead = std::size_t{16} << 20;

void response_bytes_command(KeptBodies& kept, const Json& args, Reply reply);
void release_response_command(KeptBodies& kept, const Json& args, Reply reply);

}  // namespace ostrelan::http
