#include "http/basic_auth.h"

#include <glib.h>

#include "glib/owned.h"
#include "core/percent_decode.h"

namespace ostrelan::http {

std::optional<std::string> basic_authorization(const url::Url& u) {
  if (u.username.empty() && u.password.empty()) return std::nullopt;
  std::string pair = percent_decode(u.username) + ":" + percent_decode(u.password);
  glib::Text encoded(g_base64_encode(reinterpret_cast<const guchar*>(pair.data()), pair.size()));
  return std::string("Basic ") + encoded.get();
}

}  // namespace ostrelan::http
