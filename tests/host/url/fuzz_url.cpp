// libFuzzer target for the URL parser: any bytes, alone and against fixed bases, must parse or
// fail without crashing, and every parsed URL must serialise to an href that parses back to
// itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "url/url.h"

namespace {

using ostrelan::url::parse;
using ostrelan::url::Url;

void check_round_trip(const Url& url) {
  const std::string href = url.href();
  const auto again = parse(href);
  if (!again || again->href() != href) std::abort();
}

const Url& fixed_base(int which) {
  static const Url http = *parse("http://user:pass@example.com:8080/a/b/c?q#f");
  static const Url file = *parse("file:///C:/dir/file");
  static const Url opaque = *parse("sc:opaque?q");
  static const Url hierarchical = *parse("sc://h/a/b");
  switch (which) {
    case 0:
      return http;
    case 1:
      return file;
    case 2:
      return opaque;
    default:
      return hierarchical;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  if (const auto url = parse(input)) check_round_trip(*url);
  for (int which = 0; which < 4; ++which) {
    if (const auto url = parse(input, &fixed_base(which))) check_round_trip(*url);
  }
  // The input split at its first newline: a base and a reference relative to it.
  const std::size_t newline = input.find('\n');
  if (newline != std::string_view::npos) {
    if (const auto base = parse(input.substr(0, newline))) {
      if (const auto url = parse(input.substr(newline + 1), &*base)) check_round_trip(*url);
    }
  }
  return 0;
}
