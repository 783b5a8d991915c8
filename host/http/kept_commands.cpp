/*
 * Serves the two commands over kept response bodies: each reads its arguments with Args, acts on
 * the KeptBodies store and answers once through the reply callback.
 */
#include "http/kept_commands.h"

#include <glib.h>

#include <algorithm>

#include "core/args.h"
#include "glib/owned.h"
#include "http/error_text.h"

namespace ostrelan::http {

void response_bytes_command(KeptBodies& kept, const Json& args, Reply reply) {
  Args a(args, "response_bytes");
  std::string key = a.required_string("key");
  std::uint64_t offset = a.optional_count("offset").value_or(0);
  // A missing or larger length is capped at kMaxBytesPerRead, so one read never asks for more than
  // 16 MiB.
  std::uint64_t length =
      std::min<std::uint64_t>(a.optional_count("length").value_or(kMaxBytesPerRead), kMaxBytesPerRead);
  std::optional<std::uint64_t> size = kept.size(key);
  // When size finds nothing, read is skipped and the answer is kNotKept.
  std::optional<std::string> bytes = size ? kept.read(key, offset, static_cast<std::size_t>(length)) : std::nullopt;
  if (!bytes) return reply(Answer::failure(errors::kNotKept));
  glib::Text encoded(g_base64_encode(reinterpret_cast<const guchar*>(bytes->data()), bytes->size()));
  reply(Answer::success(Json{{"size", *size}, {"base64", encoded.get()}}));
}

void release_response_command(KeptBodies& kept, const Json& args, Reply reply) {
  kept.forget(Args(args, "release_response").required_string("key"));
  reply(Answer::success(nullptr));
}

}  // namespace ostrelan::http
