#include "http/method.h"

#include <unicode/ucasemap.h>

#include <memory>

#include "core/http_token.h"

namespace ostrelan::http {
namespace {

// Upper-cases with the root locale, so the result never depends on the user's language
// ("i" must become "I", not the Turkish dotted capital) and special casing applies ("ß" -> "SS").
std::optional<std::string> unicode_upper(std::string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UCaseMap, decltype(&ucasemap_close)> map(ucasemap_open("", 0, &status), &ucasemap_close);
  if (U_FAILURE(status)) return std::nullopt;
  std::string out(text.size() * 3 + 8, '\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    status = U_ZERO_ERROR;
    int32_t n = ucasemap_utf8ToUpper(map.get(), out.data(), static_cast<int32_t>(out.size()), text.data(),
                                     static_cast<int32_t>(text.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      out.assign(static_cast<size_t>(n) + 1, '\0');
      continue;
    }
    if (U_FAILURE(status)) return std::nullopt;
    out.resize(static_cast<size_t>(n));
    return out;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> normalize_method(std::string_view text) {
  if (text.size() > (1u << 20)) return std::nullopt;  // no method is this long; keeps sizes in range
  auto upper = unicode_upper(text);
  if (!upper || !is_token(*upper)) return std::nullopt;
  return upper;
}

}  // namespace ostrelan::http
