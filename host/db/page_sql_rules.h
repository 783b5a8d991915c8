// What a statement sent by the page may do. The page runs its own SQL so the interface can keep
// its queries beside its code; that SQL works on the database's tables and nothing else. It may
// not reach other files (ATTACH, VACUUM INTO), the process (functions that hand out or take
// addresses), the schema and migration history the program itself relies on, or the connection's
// settings, which would outlive the call on a pooled connection and change later calls.
//
// Decided per action, from SQLite's authorizer while a statement is prepared.
#pragma once
#include <optional>
#include <string>

namespace ostrelan::db {

// One authorizer callback's arguments: the action code and its two details, the database name
// ("main", "temp") where there is one. Any of the texts may be null.
struct SqlAction {
  int code = 0;
  const char* detail1 = nullptr;
  const char* detail2 = nullptr;
  const char* database = nullptr;
};

// Why the page may not do `action`, or nullopt when it may.
std::optional<std::string> page_refusal(const SqlAction& action);

}  // namespace ostrelan::db
