// libFuzzer target: any bytes under any label, and any Content-Type, must decode without a
// crash to well-formed UTF-8; well-formed UTF-8 under the UTF-8 label must come back unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "http/encoding/body_decoder.h"

namespace {

const char* const kLabels[] = {
    "utf-8",          "ibm866",       "iso-8859-2",   "iso-8859-3",   "iso-8859-4",     "iso-8859-5",    "iso-8859-6",
    "iso-8859-7",     "iso-8859-8",   "iso-8859-8-i", "iso-8859-10",  "iso-8859-13",    "iso-8859-14",   "iso-8859-15",
    "iso-8859-16",    "koi8-r",       "koi8-u",       "macintosh",    "windows-874",    "windows-1250",  "windows-1251",
    "windows-1252",   "windows-1253", "windows-1254", "windows-1255", "windows-1256",   "windows-1257",  "windows-1258",
    "x-mac-cyrillic", "gbk",          "gb18030",      "big5",         "euc-jp",         "iso-2022-jp",   "shift_jis",
    "euc-kr",         "replacement",  "utf-16be",     "utf-16le",     "x-user-defined", "no-such-label",
};

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool is_valid_utf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t len = 0;
    char32_t cp = 0;
    if (b < 0x80) {
      ++i;
      continue;
    } else if ((b & 0xE0) == 0xC0) {
      len = 2, cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      len = 3, cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      len = 4, cp = b & 0x07;
    } else {
      return false;
    }
    if (i + len > s.size()) return false;
    for (std::size_t k = 1; k < len; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (c & 0x3F);
    }
    const char32_t min = len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += len;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const char* label = kLabels[data[0] % std::size(kLabels)];
  const std::string_view body = input.substr(2);

  const auto decoded = ostrelan::encoding::decode(body, label);
  if (!is_valid_utf8(decoded.text)) std::abort();
  if (decoded.encoding == "UTF-8" && is_valid_utf8(body) && !body.starts_with("\xEF\xBB\xBF") && decoded.text != body) {
    std::abort();
  }

  // The second byte splits the rest into a Content-Type value and a body.
  const std::size_t split = std::min<std::size_t>(data[1], body.size());
  const std::string text = ostrelan::encoding::decode_body(body.substr(split), body.substr(0, split));
  if (!is_valid_utf8(text)) std::abort();
  return 0;
}
