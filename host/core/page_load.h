// One load of a page: its document from the moment it is committed until it is replaced, its view
// is closed or its process dies. Whoever serves the page holds the one strong reference and lets
// go of it then; its calls carry a weak one (CallOrigin::page). What the host keeps for a page,
// the large strings of its answers, is handed to that same load only, and dropped once it is gone.
#pragma once
#include <memory>

namespace ostrelan {

struct PageLoad {};

using PageRef = std::weak_ptr<const PageLoad>;

// Whether two references name the same load, also once it is gone. Empty references name none.
inline bool same_page(const PageRef& a, const PageRef& b) { return !a.owner_before(b) && !b.owner_before(a); }

}  // namespace ostrelan
