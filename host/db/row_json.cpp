#include "db/row_json.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdint>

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
      return std::isfinite(v) ? Json(v) : Json(nullptr);
    }
    case SQLITE_TEXT: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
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
      return nullptr;
  }
}

namespace {

// Length of the well-formed UTF-8 sequence at the start of `p` (strict: no overlong forms, no
// surrogates, nothing above U+10FFFF), or 0 when there is none.
size_t sequence_length(const unsigned char* p, const unsigned char* end) {
  unsigned char c = *p;
  if (c < 0x80) return 1;
  size_t extra;
  unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the first continuation byte
  if (c >= 0xC2 && c <= 0xDF) {
    extra = 1;
  } else if (c >= 0xE0 && c <= 0xEF) {
    extra = 2;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    extra = 3;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (static_cast<size_t>(end - p) <= extra) return 0;
  if (p[1] < lo || p[1] > hi) return 0;
  for (size_t i = 2; i <= extra; ++i)
    if ((p[i] & 0xC0) != 0x80) return 0;
  return extra + 1;
}

}  // namespace

bool is_valid_utf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    size_t n = sequence_length(p, end);
    if (n == 0) return false;
    p += n;
  }
  return true;
}

std::string to_valid_utf8(std::string_view text) {
  if (is_valid_utf8(text)) return std::string(text);
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  std::string out;
  out.reserve(text.size() + 8);
  while (p < end) {
    size_t n = sequence_length(p, end);
    if (n == 0) {
      out += "\xEF\xBF\xBD";  // U+FFFD for each byte that starts no valid sequence
      ++p;
    } else {
      out.append(reinterpret_cast<const char*>(p), n);
      p += n;
    }
  }
  return out;
}

}  // namespace ostrelan::db
