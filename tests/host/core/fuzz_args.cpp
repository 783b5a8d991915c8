// Fuzzes what a page can send: any bytes as a call's JSON, parsed as the bridge parses it (nesting
// limited) and read by every argument reader. Each read must return a value or throw
// ArgumentError with the "invalid args" text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/args.h"
#include "core/untrusted_json.h"

using namespace ostrelan;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  UntrustedJson parsed = parse_untrusted_json(std::string_view(reinterpret_cast<const char*>(data), size));
  if (parsed.outcome != UntrustedJson::Outcome::parsed) return 0;
  const Json& call = parsed.value;
  Args args(call, "fuzz");
  std::vector<std::string> keys = {"url", "db", "values", "headers"};
  if (call.is_object())
    for (const auto& [key, value] : call.items()) keys.push_back(key);
  for (const auto& key : keys) {
    auto expect_argument_error = [&](auto read) {
      try {
        read();
      } catch (const ArgumentError& e) {
        if (std::string(e.what()).rfind("invalid args `" + key + "` for command `fuzz`: ", 0) != 0) std::abort();
      }
    };
    expect_argument_error([&] { args.required_string(key); });
    expect_argument_error([&] { args.required_array(key); });
    expect_argument_error([&] { args.required_object(key); });
    expect_argument_error([&] { args.required_string_map(key); });
    expect_argument_error([&] { args.optional_string(key); });
    expect_argument_error([&] { args.optional_string_map(key); });
  }
  describe_json_value(call);
  return 0;
}
