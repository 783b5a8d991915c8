// Binding a call's JSON `values` to a prepared statement's parameter slots. Bare "?" slots take
// the values in order; "?N" and "$N" take value N (1-based, repeatable); other names are refused.
#pragma once
#include "core/json.h"

struct sqlite3_stmt;

namespace ostrelan::db {

// Binds `values` (a JSON array) to `stmt`. Binding stops at the first slot whose value number
// is past the end of `values`: that slot and the ones after it stay unbound and read as NULL.
// Throws DbError with "encountered unexpected or invalid data: ..." for a name it cannot bind.
void bind_values(sqlite3_stmt* stmt, const Json& values);

// Binds one JSON value: null -> NULL, string -> TEXT, number -> REAL, true/false -> TEXT
// "true"/"false", array/object -> TEXT holding the compact JSON.
void bind_json_value(sqlite3_stmt* stmt, int slot, const Json& value);

}  // namespace ostrelan::db
