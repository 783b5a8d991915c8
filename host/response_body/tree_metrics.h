// The sizes the page's tree draws its lines with, for the width estimate made while the tree is
// built. Copied from ui/screens/response/treeMetrics.ts (and the two constants of
// ui/screens/response/lines/JsonLineScanner.ts): a change there must be made here too, or the
// host's widestLinePx stops matching what the page works out for a body it scans itself.
#pragma once
#include <cstdint>

namespace ostrelan::response_body {

// Per level: the children block's 8 px offset, its 1 px guide border and 24 px padding.
inline constexpr std::int64_t kIndentPx = 33;
// A container's chevron (14 px) and its 4 px gap.
inline constexpr std::int64_t kTogglePx = 18;
// The blank a leaf keeps where a container's chevron stands.
inline constexpr std::int64_t kLeafGapPx = 20;
// Upper bound of a 14 px monospace character's advance.
inline constexpr std::int64_t kCharWidthEstimatePx = 9;
// Longest string value drawn in full on its line.
inline constexpr std::int64_t kMaxShownStringChars = 100'000;
// Room for the "Array(n)" summary, brackets and comma on a collapsed header (JsonLineScanner.ts).
inline constexpr std::int64_t kSummaryChars = 16;

}  // namespace ostrelan::response_body
