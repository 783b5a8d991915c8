/*
 * Validates a command's JSON arguments and builds the error texts the page sees. Each Args reader
 * looks its key up through find, insists on presence through need when the key is required, and
 * checks the type. On failure it calls fail, which throws ArgumentError carrying the key, the
 * command and a reason built by describe_json_value and invalid_type_message.
 */
#include "core/args.h"

#include <charconv>
#include <cmath>

namespace ostrelan {
namespace {

// Floats read like the JSON reader prints them: shortest round-trip digits, never an
// exponent, and always a decimal point ("1.0", "1.5").
std::string float_text(double v) {
  if (!std::isfinite(v)) return std::isnan(v) ? "NaN" : (v > 0 ? "inf" : "-inf");
  char buf[400];
  // Fixed notation with shortest round-trip digits has no exponent: 1e300 prints as 301 digits,
  // which the 400-byte buffer holds.
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  std::string s(buf, res.ptr);
  // An integral value has no point in fixed form, so 1.0 prints "1" and becomes "1.0"; 1.5 stays
  // "1.5".
  if (s.find('.') == std::string::npos) s += ".0";
  return s;
}

// Rust's Debug form of a string: quoted, with \" \\ \n \r \t and \u{..} escapes for controls.
std::string debug_quoted(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\0':
        out += "\\0";
        break;
      default:
        if (c < 0x20 || c == 0x7f) {
          char buf[16];
          std::snprintf(buf, sizeof buf, "\\u{%x}", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

}  // namespace

std::string describe_json_value(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return std::string("boolean `") + (v.get<bool>() ? "true" : "false") + "`";
    case Json::value_t::number_integer:
      return "integer `" + std::to_string(v.get<std::int64_t>()) + "`";
    case Json::value_t::number_unsigned:
      return "integer `" + std::to_string(v.get<std::uint64_t>()) + "`";
    case Json::value_t::number_float:
      return "floating point `" + float_text(v.get<double>()) + "`";
    case Json::value_t::string:
      return "string " + debug_quoted(v.get_ref<const std::string&>());
    case Json::value_t::array:
      return "sequence";
    case Json::value_t::object:
      return "map";
    case Json::value_t::binary:
      return "byte array";
    default:
      return "unit value";
  }
}

std::string invalid_type_message(const Json& found, std::string_view expected) {
  return "invalid type: " + describe_json_value(found) + ", expected " + std::string(expected);
}

// object_ is a reference, so the JSON handed in must outlive this Args.
Args::Args(const Json& object, std::string command) : object_(object), command_(std::move(command)) {}

const Json* Args::find(std::string_view key) const {
  // Args that are not an object behave as if every key were missing.
  if (!object_.is_object()) return nullptr;
  auto it = object_.find(std::string(key));
  return it == object_.end() ? nullptr : &*it;
}

void Args::fail(std::string_view key, const std::string& reason) const {
  throw ArgumentError("invalid args `" + std::string(key) + "` for command `" + command_ + "`: " + reason);
}

const Json& Args::need(std::string_view key) const {
  const Json* v = find(key);
  // For key "url" of command "make_http_request" the whole text reads: invalid args `url` for
  // command `make_http_request`: command make_http_request missing required key url.
  if (!v) fail(key, "command " + command_ + " missing required key " + std::string(key));
  // fail never returns, so v is not null here.
  return *v;
}

std::string Args::required_string(std::string_view key) const {
  const Json& v = need(key);
  if (!v.is_string()) fail(key, invalid_type_message(v, "a string"));
  return v.get<std::string>();
}

Json Args::required_array(std::string_view key) const {
  const Json& v = need(key);
  if (!v.is_array()) fail(key, invalid_type_message(v, "a sequence"));
  return v;
}

Json Args::required_object(std::string_view key) const {
  const Json& v = need(key);
  if (!v.is_object()) fail(key, invalid_type_message(v, "a map"));
  return v;
}

Json Args::required_value(std::string_view key) const { return need(key); }

Json Args::required_string_map(std::string_view key) const {
  const Json& v = need(key);
  check_string_map(key, v);
  return v;
}

std::size_t Args::required_index(std::string_view key) const {
  const Json& v = need(key);
  // An unsigned JSON number is taken as is; a negative integer such as -3 fails with "invalid
  // value: integer `-3`, expected usize", and a float such as 1.5 with "invalid type: floating
  // point `1.5`, expected usize".
  if (v.is_number_unsigned()) return v.get<std::size_t>();
  if (!v.is_number_integer()) fail(key, invalid_type_message(v, "usize"));
  // Built in C++ rather than parsed, a count is signed even when it is not below 0.
  if (v.get<std::int64_t>() < 0) fail(key, "invalid value: " + describe_json_value(v) + ", expected usize");
  return static_cast<std::size_t>(v.get<std::int64_t>());
}

std::optional<Json> Args::optional_string_map(std::string_view key) const {
  const Json* v = find(key);
  // Missing and null both give nullopt; any other present value must pass the map check.
  if (!v || v->is_null()) return std::nullopt;
  check_string_map(key, *v);
  return *v;
}

void Args::check_string_map(std::string_view key, const Json& v) const {
  if (!v.is_object()) fail(key, invalid_type_message(v, "a map"));
  // Each member value is checked; {"a": 1} fails with "invalid type: integer `1`, expected a
  // string", naming the member's value rather than the map.
  for (const auto& [k, item] : v.items())
    if (!item.is_string()) fail(key, invalid_type_message(item, "a string"));
}

std::optional<std::string> Args::optional_string(std::string_view key) const {
  const Json* v = find(key);
  if (!v || v->is_null()) return std::nullopt;
  if (!v->is_string()) fail(key, invalid_type_message(*v, "a string"));
  return v->get<std::string>();
}

std::optional<bool> Args::optional_bool(std::string_view key) const {
  const Json* v = find(key);
  if (!v || v->is_null()) return std::nullopt;
  if (!v->is_boolean()) fail(key, invalid_type_message(*v, "a boolean"));
  return v->get<bool>();
}

std::optional<std::uint64_t> Args::optional_count(std::string_view key) const {
  const Json* v = find(key);
  if (!v || v->is_null()) return std::nullopt;
  // Same rules as required_index, but the range is u64 and the messages say u64.
  if (v->is_number_unsigned()) return v->get<std::uint64_t>();
  if (!v->is_number_integer()) fail(key, invalid_type_message(*v, "u64"));
  if (v->get<std::int64_t>() < 0) fail(key, "invalid value: " + describe_json_value(*v) + ", expected u64");
  return static_cast<std::uint64_t>(v->get<std::int64_t>());
}

}  // namespace ostrelan
