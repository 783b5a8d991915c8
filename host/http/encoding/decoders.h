// The byte-to-text decoders behind decode(), one per encoding family. Each appends UTF-8 to
// `out` and turns malformed input into U+FFFD exactly where the Encoding Standard's decoder
// reports an error; none of them fails.
#pragma once
#include <string>
#include <string_view>

namespace ostrelan::encoding::detail {

void decode_utf8(std::string_view bytes, std::string& out);
void decode_utf16(std::string_view bytes, bool big_endian, std::string& out);

// The legacy single-byte encodings by canonical name; false when `encoding` is not one of them.
bool decode_single_byte(std::string_view encoding, std::string_view bytes, std::string& out);
void decode_x_user_defined(std::string_view bytes, std::string& out);
void decode_replacement(std::string_view bytes, std::string& out);

void decode_gb18030(std::string_view bytes, std::string& out);  // also GBK's decoder
void decode_big5(std::string_view bytes, std::string& out);
void decode_euc_jp(std::string_view bytes, std::string& out);
void decode_iso_2022_jp(std::string_view bytes, std::string& out);
void decode_shift_jis(std::string_view bytes, std::string& out);
void decode_euc_kr(std::string_view bytes, std::string& out);

}  // namespace ostrelan::encoding::detail
