/*
 * Binds a JSON array to a prepared statement's parameters: bind_values maps each slot to a 1-based
 * value number, and bind_json_value picks the SQLite type for that element. Every bind goes
 * through check, so a refused bind becomes a DbError carrying the connection's error text.
 */
#include "db/binding.h"

#include <sqlite3.h>

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "db/db_error.h"
#include "db/error_text.h"

namespace ostrelan::db {
namespace {

// The number a "$N"/"?N" name carries, or nullopt when `digits` is not all decimal digits.
// Numbers too large to count saturate, which simply puts them past the end of `values`.
std::optional<std::size_t> parse_number(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  constexpr std::size_t max = std::numeric_limits<std::size_t>::max();
  std::size_t n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    std::size_t d = static_cast<std::size_t>(c - '0');
    // Saturates rather than wrapping, so an overlong number stays at max and lands past the end of
    // values; "007" gives 7.
    n = n > (max - d) / 10 ? max : n * 10 + d;
  }
  return n;
}

void check(sqlite3_stmt* stmt, int rc) {
  if (rc != SQLITE_OK) throw_sqlite_error(sqlite3_db_handle(stmt));
}

void bind_text(sqlite3_stmt* stmt, int slot, const std::string& text) {
  // SQLITE_TRANSIENT has SQLite copy the bytes, so temporary strings such as a dump may die right
  // after the call.
  check(stmt, sqlite3_bind_text64(stmt, slot, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
}

}  // namespace

void bind_json_value(sqlite3_stmt* stmt, int slot, const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded:
      check(stmt, sqlite3_bind_null(stmt, slot));
      return;
    case Json::value_t::string:
      bind_text(stmt, slot, value.get_ref<const std::string&>());
      return;
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
      // Every number goes in as REAL, so an integer 3 is bound as 3.0.
      check(stmt, sqlite3_bind_double(stmt, slot, value.get<double>()));
      return;
    case Json::value_t::boolean:
      bind_text(stmt, slot, value.get<bool>() ? "true" : "false");
      return;
    default:  // array, object, binary
      // Compact dump without ASCII escaping; replace turns invalid UTF-8 inside strings into
      // U+FFFD instead of throwing.
      bind_text(stmt, slot, value.dump(-1, ' ', false, Json::error_handler_t::replace));
      return;
  }
}

void bind_values(sqlite3_stmt* stmt, const Json& values) {
  const int slots = sqlite3_bind_parameter_count(stmt);
  const std::size_t count = values.is_array() ? values.size() : 0;
  std::size_t bare = 0;
  for (int slot = 1; slot <= slots; ++slot) {
    const char* raw = sqlite3_bind_parameter_name(stmt, slot);
    std::size_t number;
    // Nameless slots count in order: with values [10, 20], "? ?" binds 10 then 20.
    if (!raw || !*raw) {
      number = ++bare;  // "?" or a gap below a numbered "?N"
    } else {
      std::string_view name(raw);
      std::optional<std::size_t> parsed;
      if (name.front() == '?') {
        parsed = parse_number(name.substr(1));
      } else if (name.front() == '$') {
        parsed = parse_number(name.substr(1));
        if (!parsed) throw DbError(errors::non_integer_parameter(name.substr(1)));
      } else {
        throw DbError(errors::unsupported_parameter(name));
      }
      if (!parsed) throw DbError(errors::unsupported_parameter(name));
      if (*parsed == 0) throw DbError(errors::parameter_zero(name));
      number = *parsed;
    }
    // Names after this slot are never checked; a non-array values has count 0, so the loop stops
    // at slot 1 once its name is checked.
    if (number > count) break;
    bind_json_value(stmt, slot, values[number - 1]);
  }
}

}  // namespace ostrelan::db
