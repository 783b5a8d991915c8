// build_json_tree: the page's JsonLineScanner (ui/screens/response/lines/JsonLineScanner.ts)
// over UTF-8. It keeps its own stack instead of recursing, so nesting depth is bounded by memory
// only. Objects whose keys JSON.parse would put in another order (array-index keys, repeated
// keys; rare in practice) are rearranged when they close; all others are written once, in body
// order.
//
// How a line's third number is used differs from the page's store, so that nothing needs a scan
// to be answered: a leaf holds its value's offset; a header holds how many lines on its closing
// line is (which moves with it when a rearrangement moves the block it is in); a closing line
// holds its container's child count.
#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "response_body/json_tokens.h"
#include "response_body/json_tree.h"
#include "response_body/object_keys.h"
#include "response_body/tree_metrics.h"

namespace ostrelan::response_body {
namespace {

// How many bytes are scanned between two looks at `stop`.
constexpr std::size_t kStopCheckBytes = std::size_t{1} << 16;
// Objects up to this many members are checked for repeated keys pair by pair.
constexpr std::size_t kSmallObject = 24;
// The tag keeps the kind in 4 bits and the depth in the other 28.
constexpr std::size_t kMaxDepth = (std::size_t{1} << 28) - 1;

bool is_space(int c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

class TreeBuilder {
 public:
  TreeBuilder(std::string_view text, const std::atomic<bool>* stop) : text_(text), stop_(stop) {}

  // True when the whole text is one JSON value; the lines and the width are then complete.
  bool run();

  LinePages take_lines() { return std::move(lines_); }
  std::uint64_t widest_px() const { return static_cast<std::uint64_t>(widest_px_); }

 private:
  enum class State { kExpectValue, kAfterValue, kExpectMember };

  struct Frame {
    std::size_t header;
    std::size_t children;
    std::size_t member_base;  // its first entry in members_
    bool is_array;
    bool has_index_key;
  };

  // A member of an open object: its key's hash and the line its value starts on.
  struct Member {
    std::uint64_t hash;
    std::size_t line;
  };

  int at(std::size_t pos) const { return pos < text_.size() ? static_cast<unsigned char>(text_[pos]) : -1; }
  std::size_t skip_space(std::size_t pos) const {
    while (pos < text_.size() && is_space(static_cast<unsigned char>(text_[pos]))) ++pos;
    return pos;
  }

  std::size_t read_value(std::size_t pos, int c);
  std::size_t read_literal(std::size_t pos, std::string_view word, LineKind kind);
  std::size_t read_key(std::size_t pos, int c);
  bool add_line(LineKind kind, std::size_t value, std::size_t* line);
  bool add_leaf(LineKind kind, std::size_t value_at, std::size_t value_chars);
  bool open_container(bool is_array);
  void close_container();
  bool has_repeated_hash(std::size_t base, std::size_t members) const;
  std::size_t reorder_members(std::size_t header, std::size_t base, std::size_t members);
  void note_width(std::int64_t lead_px, std::int64_t chars);

  std::string_view text_;
  const std::atomic<bool>* stop_;
  State state_ = State::kExpectValue;
  LinePages lines_;
  std::int64_t widest_px_ = 0;

  // The key just read, waiting for its value.
  std::uint32_t pending_key_ = kNoKey;
  std::size_t pending_key_units_ = 0;
  std::uint64_t pending_key_hash_ = 0;
  bool pending_key_is_index_ = false;

  std::vector<Frame> frames_;  // the open containers, innermost last
  std::vector<Member> members_;
};

bool TreeBuilder::run() {
  const std::size_t length = text_.size();
  std::size_t pos = 0;
  std::size_t check_at = kStopCheckBytes;
  for (;;) {
    if (pos >= check_at) {
      if (stop_ && stop_->load(std::memory_order_relaxed)) return false;
      check_at = pos + kStopCheckBytes;
    }
    pos = skip_space(pos);
    const int c = at(pos);
    if (state_ == State::kExpectValue) {
      pos = read_value(pos, c);
    } else if (state_ == State::kAfterValue) {
      if (frames_.empty()) return pos == length;
      const bool is_array = frames_.back().is_array;
      if (c == ',') {
        ++pos;
        state_ = is_array ? State::kExpectValue : State::kExpectMember;
      } else if (c == (is_array ? ']' : '}')) {
        ++pos;
        close_container();
      } else {
        pos = kNotJson;
      }
    } else {
      pos = read_key(pos, c);
    }
    if (pos == kNotJson) return false;
  }
}

std::size_t TreeBuilder::read_value(std::size_t pos, int c) {
  switch (c) {
    case '{':
    case '[': {
      const bool is_array = c == '[';
      const std::size_t next = skip_space(pos + 1);
      if (at(next) == (is_array ? ']' : '}')) {
        if (!add_leaf(is_array ? LineKind::kEmptyArray : LineKind::kEmptyObject, pos, 2)) return kNotJson;
        return next + 1;
      }
      return open_container(is_array) ? next : kNotJson;
    }
    case '"': {
      const StringToken token = read_string(text_, pos);
      if (token.end == kNotJson) return kNotJson;
      const auto shown = std::min<std::size_t>(token.utf16_units, kMaxShownStringChars + 3);
      return add_leaf(LineKind::kString, pos, shown) ? token.end : kNotJson;
    }
    case 't':
      return read_literal(pos, "true", LineKind::kTrue);
    case 'f':
      return read_literal(pos, "false", LineKind::kFalse);
    case 'n':
      return read_literal(pos, "null", LineKind::kNull);
    default: {
      if (c != '-' && !(c >= '0' && c <= '9')) return kNotJson;
      const std::size_t end = number_end(text_, pos);
      if (end == kNotJson) return kNotJson;
      return add_leaf(LineKind::kNumber, pos, end - pos) ? end : kNotJson;
    }
  }
}

std::size_t TreeBuilder::read_literal(std::size_t pos, std::string_view word, LineKind kind) {
  if (text_.substr(pos, word.size()) != word) return kNotJson;
  return add_leaf(kind, pos, word.size()) ? pos + word.size() : kNotJson;
}

std::size_t TreeBuilder::read_key(std::size_t pos, int c) {
  if (c != '"') return kNotJson;
  const StringToken token = read_string(text_, pos);
  if (token.end == kNotJson) return kNotJson;
  if (token.has_escape) {
    // Escapes can spell the same key in other ways; compare decoded keys.
    const std::string key = decode_string(text_.substr(pos, token.end - pos));
    pending_key_hash_ = hash_key(key);
    pending_key_is_index_ = is_array_index_key(key);
  } else {
    const std::string_view key = text_.substr(pos + 1, token.end - pos - 2);
    pending_key_hash_ = hash_key(key);
    pending_key_is_index_ = is_array_index_key(key);
  }
  pending_key_ = static_cast<std::uint32_t>(pos);
  pending_key_units_ = token.utf16_units;

  const std::size_t colon = skip_space(token.end);
  if (at(colon) != ':') return kNotJson;
  state_ = State::kExpectValue;
  return colon + 1;
}

// Adds the line of the value now read and counts it as a child of the open container. False when
// the tree would pass what its lines can hold.
bool TreeBuilder::add_line(LineKind kind, std::size_t value, std::size_t* line) {
  if (lines_.count() >= kNoKey || frames_.size() > kMaxDepth) return false;
  if (!frames_.empty()) {
    Frame& parent = frames_.back();
    ++parent.children;
    if (!parent.is_array) {
      members_.push_back({pending_key_hash_, lines_.count()});
      if (pending_key_is_index_) parent.has_index_key = true;
    }
  }
  const auto tag = static_cast<std::uint32_t>(frames_.size() << 4 | static_cast<std::uint32_t>(kind));
  const std::size_t added = lines_.push({tag, pending_key_, static_cast<std::uint32_t>(value)});
  if (line) *line = added;
  pending_key_ = kNoKey;
  return true;
}

bool TreeBuilder::add_leaf(LineKind kind, std::size_t value_at, std::size_t value_chars) {
  const std::int64_t key_chars = pending_key_ == kNoKey ? 0 : static_cast<std::int64_t>(pending_key_units_) + 2;
  if (!add_line(kind, value_at, nullptr)) return false;
  note_width(kLeafGapPx, key_chars + static_cast<std::int64_t>(value_chars) + 1);
  state_ = State::kAfterValue;
  return true;
}

bool TreeBuilder::open_container(bool is_array) {
  const std::int64_t key_chars = pending_key_ == kNoKey ? 0 : static_cast<std::int64_t>(pending_key_units_) + 2;
  std::size_t header = 0;
  if (!add_line(is_array ? LineKind::kArray : LineKind::kObject, 0, &header)) return false;
  note_width(kTogglePx, key_chars + kSummaryChars);
  frames_.push_back({header, 0, members_.size(), is_array, false});
  state_ = is_array ? State::kExpectValue : State::kExpectMember;
  return true;
}

void TreeBuilder::close_container() {
  const Frame frame = frames_.back();
  frames_.pop_back();
  std::size_t children = frame.children;
  if (!frame.is_array) {
    if (children > 1 && (frame.has_index_key || has_repeated_hash(frame.member_base, children)))
      children = reorder_members(frame.header, frame.member_base, children);
    members_.resize(frame.member_base);
  }
  const auto tag = static_cast<std::uint32_t>(
      frames_.size() << 4 |
      static_cast<std::uint32_t>(frame.is_array ? LineKind::kCloseArray : LineKind::kCloseObject));
  // The closing line replaces at most the lines a rearrangement dropped, so the count still fits.
  const std::size_t closing = lines_.push({tag, kNoKey, static_cast<std::uint32_t>(children)});
  lines_[frame.header].value = static_cast<std::uint32_t>(closing - frame.header);
  state_ = State::kAfterValue;
}

bool TreeBuilder::has_repeated_hash(std::size_t base, std::size_t members) const {
  const std::size_t end = base + members;
  if (members <= kSmallObject) {
    for (std::size_t i = base; i < end; ++i)
      for (std::size_t j = i + 1; j < end; ++j)
        if (members_[i].hash == members_[j].hash) return true;
    return false;
  }
  std::unordered_set<std::uint64_t> seen;
  seen.reserve(members);
  for (std::size_t i = base; i < end; ++i)
    if (!seen.insert(members_[i].hash).second) return true;
  return false;
}

// Puts the members of the object being closed in the order JSON.parse's object has them, and
// drops the earlier values of repeated keys. Returns the number of members left.
std::size_t TreeBuilder::reorder_members(std::size_t header, std::size_t base, std::size_t members) {
  std::unordered_map<std::string, std::size_t> slot_of;
  std::vector<std::size_t> slot_member;  // the member whose value a slot shows: the last of its key
  std::vector<std::optional<std::uint32_t>> slot_index;
  for (std::size_t i = 0; i < members; ++i) {
    const std::size_t key_at = lines_[members_[base + i].line].key;
    std::string key = decode_string(text_.substr(key_at, valid_string_end(text_, key_at) - key_at));
    auto [it, added] = slot_of.try_emplace(std::move(key), slot_member.size());
    if (added) {
      slot_member.push_back(i);
      slot_index.push_back(array_index_of(it->first));
    } else {
      slot_member[it->second] = i;
    }
  }
  std::vector<std::size_t> order;  // index keys in numeric order, then the others as they came
  order.reserve(slot_member.size());
  for (std::size_t slot = 0; slot < slot_member.size(); ++slot)
    if (slot_index[slot]) order.push_back(slot);
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return *slot_index[a] < *slot_index[b]; });
  for (std::size_t slot = 0; slot < slot_member.size(); ++slot)
    if (!slot_index[slot]) order.push_back(slot);

  const std::size_t first = header + 1;
  const std::size_t end = lines_.count();
  const std::vector<StoredLine> moved = lines_.copy_out(first, end);
  std::size_t to = first;
  for (std::size_t slot : order) {
    const std::size_t member = slot_member[slot];
    const std::size_t from = members_[base + member].line - first;
    const std::size_t until = (member + 1 < members ? members_[base + member + 1].line : end) - first;
    lines_.copy_in(to, std::span(moved).subspan(from, until - from));
    to += until - from;
  }
  lines_.truncate(to);
  return slot_member.size();
}

void TreeBuilder::note_width(std::int64_t lead_px, std::int64_t chars) {
  const std::int64_t px =
      static_cast<std::int64_t>(frames_.size()) * kIndentPx + lead_px + chars * kCharWidthEstimatePx;
  if (px > widest_px_) widest_px_ = px;
}

}  // namespace

std::optional<JsonTree> build_json_tree(std::shared_ptr<const std::string> utf8_text, const std::atomic<bool>* stop) {
  if (!utf8_text || utf8_text->size() >= kNoKey) return std::nullopt;
  TreeBuilder builder(*utf8_text, stop);
  if (!builder.run()) return std::nullopt;
  return JsonTree(std::move(utf8_text), builder.take_lines(), builder.widest_px());
}

}  // namespace ostrelan::response_body
