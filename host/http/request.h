// One request as it goes out on one hop of a call: what the caller asked for, as changed by the
// redirects followed so far.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "http/body_file.h"
#include "url/url.h"

namespace ostrelan::http {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct Request {
  std::string method;                         // upper-cased token
  url::Url url;                               // may hold credentials; they travel only as the Authorization header
  HeaderList headers;                         // in sending order; names as written, repeats allowed
  std::optional<std::string> body;            // nullopt = no body at all; "" = a zero-length body
  std::shared_ptr<const BodyFile> body_file;  // sent instead of `body` when set; shared by the hops
};

// Drops every header of that name (ASCII case-insensitive).
void remove_header(HeaderList& headers, std::string_view name);
bool has_header(const HeaderList& headers, std::string_view name);

}  // namespace ostrelan::http
