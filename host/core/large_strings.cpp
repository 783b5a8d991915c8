#include "core/large_strings.h"

#include <utility>

#include "core/utf8.h"

namespace ostrelan {
namespace {

bool is_continuation_byte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// `path` holds the keys down to `value`. Answers come from the host's own commands, whose depth is
// bounded by the JSON depth limit their inputs passed, so the recursion stays shallow.
void take(Json& value, std::size_t min_bytes, bool utf8_checked, Json& path, std::vector<LargeString>& out) {
  if (value.is_string()) {
    auto& text = value.get_ref<std::string&>();
    if (text.size() < min_bytes) return;
    if (!utf8_checked && !is_valid_utf8(text)) text = to_valid_utf8(text);
    out.push_back({path, std::move(text)});
    value = nullptr;
  } else if (value.is_object()) {
    for (auto member = value.begin(); member != value.end(); ++member) {
      path.push_back(member.key());
      take(member.value(), min_bytes, utf8_checked, path, out);
      path.erase(path.end() - 1);
    }
  } else if (value.is_array()) {
    for (std::size_t i = 0; i < value.size(); ++i) {
      path.push_back(i);
      take(value[i], min_bytes, utf8_checked, path, out);
      path.erase(path.end() - 1);
    }
  }
}

}  // namespace

std::vector<LargeString> take_large_strings(Json& value, std::size_t min_bytes, bool utf8_checked) {
  std::vector<LargeString> out;
  Json path = Json::array();
  take(value, min_bytes, utf8_checked, path, out);
  return out;
}

std::vector<std::size_t> piece_ends(std::string_view text, std::size_t piece_bytes) {
  std::vector<std::size_t> ends;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = start + piece_bytes;
    if (end >= text.size()) {
      end = text.size();
    } else {
      // A UTF-8 character is at most 4 bytes, so this steps back at most 3.
      while (is_continuation_byte(text[end])) --end;
    }
    ends.push_back(end);
    start = end;
  }
  return ends;
}

}  // namespace ostrelan
