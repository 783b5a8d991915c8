// Look-ups in the Encoding Standard's multi-byte indexes: pointer -> code point, or 0 when the
// index has no code point for that pointer (no index maps a pointer to U+0000).
#pragma once
#include <cstdint>

namespace ostrelan::encoding::detail {

char32_t index_jis0208(std::uint32_t pointer);
char32_t index_jis0212(std::uint32_t pointer);
char32_t index_euc_kr(std::uint32_t pointer);
char32_t index_gb18030(std::uint32_t pointer);
char32_t index_big5(std::uint32_t pointer);
// The four-byte gb18030 sequences, mapped through the ranges index; 0 for none.
char32_t index_gb18030_ranges(std::uint32_t pointer);

}  // namespace ostrelan::encoding::detail
