// ISO-2022-JP: a stateful encoding switched by escape sequences between ASCII, JIS X 0201 Roman,
// half-width katakana and JIS X 0208. Two switches in a row without text between them are an
// error, so an attacker cannot hide text behind no-op escapes.
#include <cstdint>

#include "http/encoding/decoders.h"
#include "http/encoding/indexes.h"
#include "http/encoding/utf8_writer.h"

namespace ostrelan::encoding::detail {
namespace {

enum class State { kAscii, kRoman, kKatakana, kLeadByte, kTrailByte, kEscapeStart, kEscape };

}  // namespace

void decode_iso_2022_jp(std::string_view bytes, std::string& out) {
  out.reserve(out.size() + bytes.size() * 3 / 2);
  State state = State::kAscii;
  State output_state = State::kAscii;
  std::uint8_t lead = 0;
  bool output_flag = false;
  std::size_t i = 0;
  const std::size_t n = bytes.size();
  for (;;) {
    const bool eos = i >= n;
    const int byte = eos ? -1 : static_cast<std::uint8_t>(bytes[i++]);
    const bool plain_ascii = byte >= 0 && byte <= 0x7F && byte != 0x0E && byte != 0x0F && byte != 0x1B;
    switch (state) {
      case State::kAscii:
      case State::kRoman:
      case State::kKatakana:
      case State::kLeadByte:
        if (byte == 0x1B) {
          state = State::kEscapeStart;
          break;
        }
        if (eos) return;
        output_flag = false;
        if (state == State::kAscii && plain_ascii) {
          out.push_back(static_cast<char>(byte));
        } else if (state == State::kRoman && byte == 0x5C) {
          append_utf8(out, 0x00A5);
        } else if (state == State::kRoman && byte == 0x7E) {
          append_utf8(out, 0x203E);
        } else if (state == State::kRoman && plain_ascii) {
          out.push_back(static_cast<char>(byte));
        } else if (state == State::kKatakana && byte >= 0x21 && byte <= 0x5F) {
          append_utf8(out, 0xFF61 - 0x21 + byte);
        } else if (state == State::kLeadByte && byte >= 0x21 && byte <= 0x7E) {
          lead = static_cast<std::uint8_t>(byte);
          state = State::kTrailByte;
        } else {
          append_replacement(out);
        }
        break;
      case State::kTrailByte:
        if (byte == 0x1B) {
          state = State::kEscapeStart;
          append_replacement(out);
          break;
        }
        state = State::kLeadByte;
        if (byte >= 0x21 && byte <= 0x7E) {
          if (const char32_t cp = index_jis0208((lead - 0x21) * 94 + byte - 0x21); cp != 0) {
            append_utf8(out, cp);
            break;
          }
        }
        append_replacement(out);  // at the end of input too; the lead-byte state then finishes
        break;
      case State::kEscapeStart:
        if (byte == 0x24 || byte == 0x28) {
          lead = static_cast<std::uint8_t>(byte);
          state = State::kEscape;
          break;
        }
        if (!eos) --i;  // read this byte again in the state before the escape
        output_flag = false;
        state = output_state;
        append_replacement(out);
        break;
      case State::kEscape: {
        const std::uint8_t l = lead;
        lead = 0;
        bool switched = true;
        State next = State::kAscii;
        if (l == 0x28 && byte == 0x42) {
          next = State::kAscii;
        } else if (l == 0x28 && byte == 0x4A) {
          next = State::kRoman;
        } else if (l == 0x28 && byte == 0x49) {
          next = State::kKatakana;
        } else if (l == 0x24 && (byte == 0x40 || byte == 0x42)) {
          next = State::kLeadByte;
        } else {
          switched = false;
        }
        if (switched) {
          state = output_state = next;
          const bool previous = output_flag;
          output_flag = true;
          if (previous) append_replacement(out);
          break;
        }
        // Not an escape we know: read its second byte and this one again.
        i = (eos ? n : i - 1) - 1;
        output_flag = false;
        state = output_state;
        append_replacement(out);
        break;
      }
    }
  }
}

}  // namespace ostrelan::encoding::detail
