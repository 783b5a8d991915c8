// The index tables themselves come from tables/*.inc, written by tables/generate_tables.mjs.
#include "http/encoding/indexes.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace ostrelan::encoding::detail {
namespace {

// Each table is indexed directly by pointer, and a 0 entry means the pointer has no code point.
constexpr char16_t kJis0208[] = {
#include "http/encoding/tables/index_jis0208.inc"
};
constexpr char16_t kJis0212[] = {
#include "http/encoding/tables/index_jis0212.inc"
};
constexpr char16_t kEucKr[] = {
#include "http/encoding/tables/index_euc_kr.inc"
};
constexpr char16_t kGb18030[] = {
#include "http/encoding/tables/index_gb18030.inc"
};
// Big5 entries are char32_t, so they may hold code points above U+FFFF.
constexpr char32_t kBig5[] = {
#include "http/encoding/tables/index_big5.inc"
};

// A range maps consecutive pointers from its start onward to consecutive code points from
// code_point onward.
struct Range {
  std::uint32_t pointer;
  char32_t code_point;
};
// The entries must be sorted by ascending pointer, with the first one at pointer 0, for the binary
// search in index_gb18030_ranges.
constexpr Range kGb18030Ranges[] = {
#include "http/encoding/tables/index_gb18030_ranges.inc"
};

template <typename T, std::size_t N>
char32_t at(const T (&table)[N], std::uint32_t pointer) {
  // A pointer past the end of the table returns 0, the same as an unmapped entry, so callers can
  // pass pointers computed from any bytes.
  return pointer < N ? static_cast<char32_t>(table[pointer]) : 0;
}

}  // namespace

char32_t index_jis0208(std::uint32_t pointer) { return at(kJis0208, pointer); }
char32_t index_jis0212(std::uint32_t pointer) { return at(kJis0212, pointer); }
char32_t index_euc_kr(std::uint32_t pointer) { return at(kEucKr, pointer); }
char32_t index_gb18030(std::uint32_t pointer) { return at(kGb18030, pointer); }
char32_t index_big5(std::uint32_t pointer) { return at(kBig5, pointer); }

char32_t index_gb18030_ranges(std::uint32_t pointer) {
  // These pointer spans and this single pointer are settled before the search, so the table is
  // only consulted for the rest.
  if ((pointer > 39419 && pointer < 189000) || pointer > 1237575) return 0;
  if (pointer == 7457) return 0xE7C7;
  // The last range starting at or before the pointer.
  const auto* next = std::upper_bound(std::begin(kGb18030Ranges), std::end(kGb18030Ranges), pointer,
                                      [](std::uint32_t p, const Range& r) { return p < r.pointer; });
  const Range& range = *(next - 1);  // the first range starts at pointer 0
  // For example, a range {p, c} maps pointer p + 5 to code point c + 5.
  return range.code_point + (pointer - range.pointer);
}

}  // namespace ostrelan::encoding::detail
