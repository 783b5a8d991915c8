/*
 * Turns the current row of a stepped statement into JSON: column_names is read once per statement,
 * then row_to_json runs after each step that yields a row and converts every column through
 * column_to_json. The names must come from the same statement, since row_to_json reads one column
 * per name.
 */
#include "db/row_json.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdint>

#include "core/utf8.h"

namespace ostrelan::db {

std::vector<std::string> column_names(sqlite3_stmt* stmt) {
  int count = sqlite3_column_count(stmt);
  std::vector<std::string> names;
  names.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const char* name = sqlite3_column_name(stmt, i);
    // Names become JSON keys, which must be UTF-8; a name from a file written by something
    // else may not be.
    names.push_back(to_valid_utf8(name ? name : ""));
  }
  return names;
}

Json row_to_json(sqlite3_stmt* stmt, const std::vector<std::string>& names) {
  Json row = Json::object();
  // Works on the object's storage directly, so a repeated name is found and replaced in place:
  // names a, b, a with values 1, 2, 3 give {"a": 3, "b": 2}.
  auto& members = row.get_ref<Json::object_t&>();
  members.reserve(names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    Json value = column_to_json(stmt, static_cast<int>(i));
    auto existing = members.find(names[i]);
    if (existing != members.end())
      existing->second = std::move(value);  // a repeated name keeps its place, takes the later value
    else
      members.emplace_back(names[i], std::move(value));
  }
  return row;
}

Json column_to_json(sqlite3_stmt* stmt, int column) {
  switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
      return static_cast<std::int64_t>(sqlite3_column_int64(stmt, column));
    case SQLITE_FLOAT: {
      double v = sqlite3_column_double(stmt, column);
      // NaN and infinities have no JSON form.
      return std::isfinite(v) ? Json(v) : Json(nullptr);
    }
    case SQLITE_TEXT: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
      // The byte count is read after sqlite3_column_text, so it measures that UTF-8 text, embedded
      // NUL bytes included.
      std::string_view view(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
      return is_valid_utf8(view) ? Json(std::string(view)) : Json(nullptr);
    }
    case SQLITE_BLOB: {
      const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(stmt, column));
      int size = sqlite3_column_bytes(stmt, column);
      Json array = Json::array();
      array.get_ref<Json::array_t&>().reserve(static_cast<size_t>(size));
      for (int i = 0; i < size; ++i) array.push_back(static_cast<unsigned>(bytes[i]));
      return array;
    }
    default:
      // SQLITE_NULL lands here as JSON null.
      return nullptr;
  }
}

}  // namespace ostrelan::db
