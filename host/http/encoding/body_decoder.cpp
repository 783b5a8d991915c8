// decode(): label -> encoding, byte-order mark sniffing, then the encoding's decoder.
#include "http/encoding/body_decoder.h"

#include "core/utf8.h"
#include "http/encoding/decoders.h"

namespace ostrelan::encoding {
namespace {

// The encoding a byte-order mark selects, and how many bytes the mark takes so that decode can
// strip exactly that many before decoding.
struct Sniffed {
  std::string_view encoding;
  std::size_t bom_length;
};

// Only these three marks are recognised, checked in this order; input without one (including empty
// input) gives nullopt.
std::optional<Sniffed> sniff_bom(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) return Sniffed{"UTF-8", 3};
  if (bytes.starts_with("\xFF\xFE")) return Sniffed{"UTF-16LE", 2};
  if (bytes.starts_with("\xFE\xFF")) return Sniffed{"UTF-16BE", 2};
  return std::nullopt;
}

// Dispatches on the canonical name that lookup_label produces (or "UTF-8"), so exact matching is
// enough; GBK and gb18030 share one decoder, and any other name is tried against the single-byte
// tables.
void decode_with(std::string_view encoding, std::string_view bytes, std::string& out) {
  using namespace detail;
  if (encoding == "UTF-8") return decode_utf8(bytes, out);
  if (encoding == "UTF-16LE") return decode_utf16(bytes, false, out);
  if (encoding == "UTF-16BE") return decode_utf16(bytes, true, out);
  if (encoding == "GBK" || encoding == "gb18030") return decode_gb18030(bytes, out);
  if (encoding == "Big5") return decode_big5(bytes, out);
  if (encoding == "EUC-JP") return decode_euc_jp(bytes, out);
  if (encoding == "ISO-2022-JP") return decode_iso_2022_jp(bytes, out);
  if (encoding == "Shift_JIS") return decode_shift_jis(bytes, out);
  if (encoding == "EUC-KR") return decode_euc_kr(bytes, out);
  if (encoding == "x-user-defined") return decode_x_user_defined(bytes, out);
  if (encoding == "replacement") return decode_replacement(bytes, out);
  if (!decode_single_byte(encoding, bytes, out)) decode_utf8(bytes, out);  // unreachable for table names
}

}  // namespace

// The label is applied first and an unknown label leaves UTF-8; a byte-order mark then overrides
// it, so a UTF-16LE mark wins over charset=Big5 and result.encoding reports "UTF-16LE".
Decoded decode(std::string_view bytes, std::optional<std::string_view> label) {
  Decoded result;
  result.encoding = "UTF-8";
  if (label) {
    if (auto found = lookup_label(*label)) result.encoding = std::move(*found);
  }
  if (const auto bom = sniff_bom(bytes)) {
    result.encoding = bom->encoding;
    // The mark's bytes are removed, so they never reach the decoder.
    bytes.remove_prefix(bom->bom_length);
  }
  decode_with(result.encoding, bytes, result.text);
  return result;
}

std::string decode_body(std::string_view bytes, std::optional<std::string_view> content_type) {
  std::optional<std::string> charset;
  if (content_type) charset = charset_from_content_type(*content_type);
  // A missing or malformed Content-Type gives no charset and so UTF-8, unless a byte-order mark
  // says otherwise.
  return decode(bytes, charset ? std::optional<std::string_view>(*charset) : std::nullopt).text;
}

// Makes the same choice as decode_body: any byte-order mark returns false, even a UTF-8 one,
// because decode would strip it and change the bytes; an unknown charset falls back to UTF-8, as
// in decode.
bool needs_no_decoding(std::string_view bytes, std::optional<std::string_view> content_type) {
  if (sniff_bom(bytes)) return false;
  std::optional<std::string> charset;
  if (content_type) charset = charset_from_content_type(*content_type);
  const std::string encoding = charset ? lookup_label(*charset).value_or("UTF-8") : "UTF-8";
  return encoding == "UTF-8" && is_valid_utf8(bytes);
}

}  // namespace ostrelan::encoding
