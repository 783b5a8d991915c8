// UTF-8 with the Encoding Standard's error handling: each maximal subpart of an ill-formed
// sequence becomes one U+FFFD, and the byte that broke a sequence is read again. That is the
// replacement the core's UTF-8 check makes for every module, so the decoder is that function.
#include "core/utf8.h"
#include "http/encoding/decoders.h"

namespace ostrelan::encoding::detail {

void decode_utf8(std::string_view bytes, std::string& out) { append_valid_utf8(bytes, out); }

}  // namespace ostrelan::encoding::detail
