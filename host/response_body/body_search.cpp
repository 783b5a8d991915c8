#include "response_body/body_search.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "core/utf8.h"
#include "response_body/byte_scan.h"
#include "response_body/case_fold.h"
#include "response_body/json_places.h"
#include "response_body/search_error_text.h"
#include "response_body/json_tokens.h"

namespace ostrelan::response_body {
namespace {

constexpr std::size_t npos = std::string_view::npos;
// Bytes scanned, and query characters compared, between two looks at `stop`.
constexpr std::size_t kScanChunk = std::size_t{1} << 20;
constexpr std::size_t kStepsPerLook = std::size_t{1} << 20;

struct Decoded {
  char32_t code_point;
  std::size_t length;
};

// The character at `at` of valid UTF-8 text.
Decoded decode_at(const unsigned char* s, std::size_t at) {
  const unsigned char b = s[at];
  if (b < 0x80) return {b, 1};
  if (b < 0xE0) return {(char32_t{b & 0x1Fu} << 6) | (s[at + 1] & 0x3Fu), 2};
  if (b < 0xF0) return {(char32_t{b & 0x0Fu} << 12) | ((s[at + 1] & 0x3Fu) << 6) | (s[at + 2] & 0x3Fu), 3};
  return {(char32_t{b & 0x07u} << 18) | ((s[at + 1] & 0x3Fu) << 12) | ((s[at + 2] & 0x3Fu) << 6) | (s[at + 3] & 0x3Fu),
          4};
}

unsigned char lead_byte(char32_t code_point) {
  if (code_point < 0x80) return static_cast<unsigned char>(code_point);
  if (code_point < 0x800) return static_cast<unsigned char>(0xC0 | (code_point >> 6));
  if (code_point < 0x10000) return static_cast<unsigned char>(0xE0 | (code_point >> 12));
  return static_cast<unsigned char>(0xF0 | (code_point >> 18));
}

// The letter of a JSON string's two-character escape for `unit` (`\n` for a line feed), or 0.
char short_escape(char32_t unit) {
  switch (unit) {
    case 0x22:
      return '"';
    case 0x5C:
      return '\\';
    case 0x2F:
      return '/';
    case 0x08:
      return 'b';
    case 0x0C:
      return 'f';
    case 0x0A:
      return 'n';
    case 0x0D:
      return 'r';
    case 0x09:
      return 't';
    default:
      return 0;
  }
}

// Whether a JSON text may hold the character escaped: non-ASCII, a control character, `"`, `\` or
// `/`. ASCII letters and digits are taken only as themselves, as on the page: `\u0041` for "A" is
// legal but practically unseen.
bool may_be_escaped(char32_t code_point) {
  return code_point >= 0x7F || code_point < 0x20 || short_escape(code_point) != 0;
}

// White space as a JavaScript regular expression's `\s` knows it.
bool is_js_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
         c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

bool is_json_punctuation(char32_t c) {
  return c == '"' || c == '{' || c == '}' || c == '[' || c == ']' || c == ',' || c == ':';
}

char ascii_lower(unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); }

bool is_ascii_letter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A rough guess of how often a byte comes in JSON text, to look for a query's rarest character:
// punctuation, white space, digits and common lower-case letters often; capitals rarely.
unsigned json_byte_frequency(unsigned char c) {
  if (c == '"' || c == ',' || c == ':' || c == ' ') return 250;
  if (c >= '0' && c <= '9') return 180;
  if (std::string_view("etaoinsr").find(static_cast<char>(c)) != std::string_view::npos) return 170;
  if (std::string_view("lcduhmpgf").find(static_cast<char>(c)) != std::string_view::npos) return 130;
  if (c >= 'a' && c <= 'z') return 90;
  if (c == '-' || c == '_' || c == '.' || c == '/' || c == '{' || c == '}' || c == '[' || c == ']') return 100;
  if (c >= 'A' && c <= 'Z') return 50;
  return 30;
}

int hex_value(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One query character and the ways the text may hold it.
struct CharMatcher {
  char32_t code_point = 0;
  // What a case-insensitive comparison compares: the canonical unit in the BMP, else the character.
  char32_t folded = 0;
  // In a JSON body: the character may be written as an escape.
  bool escapable = false;
  // It may also stand as itself: never a quote or a backslash inside a JSON string, where those are
  // always escaped (a literal backslash could otherwise take the start of another escape).
  bool literal = true;
  // The units a `\uXXXX` escape may name: the character's case variants, or a pair's two halves.
  UnitSet escape_units;
  // The letters of the two-character escapes that may stand for it (lower case), up to three.
  std::array<char, 3> short_letters{};
};

class Finder {
 public:
  Finder(std::string_view text, std::string_view query, const SearchQuery& options, bool is_json,
         const std::atomic<bool>* stop)
      : text_(text),
        s_(reinterpret_cast<const unsigned char*>(text.data())),
        n_(text.size()),
        case_sensitive_(options.case_sensitive),
        scope_(options.scope),
        is_json_(is_json),
        stop_(stop) {
    read_query(query);
  }

  std::optional<MatchSpans> run() {
    MatchSpans spans;
    if (matchers_.empty() || matchers_.size() > n_) return spans;
    std::optional<JsonPlaces> places;
    if (is_json_ && needs_places_) places.emplace(text_);
    std::size_t counted_bytes = 0;
    std::size_t counted_units = 0;
    std::size_t pos = 0;
    while (pos < n_) {
      const std::size_t chunk_end = std::min(n_, pos + kScanChunk);
      const std::size_t at = next_candidate(pos, chunk_end);
      if (at == npos) {
        pos = chunk_end;
        if (stopped()) return std::nullopt;
        continue;
      }
      const std::size_t end = match_at(at);
      if (steps_ >= kStepsPerLook) {
        steps_ = 0;
        if (stopped()) return std::nullopt;
      }
      // Not a match here, or not one that counts: one may start inside it.
      if (end == npos || (is_json_ && inside_escape(at)) || (places && !accepted(places->place_of(at, end)))) {
        pos = at + 1;
        continue;
      }
      counted_units += utf16_units(text_.substr(counted_bytes, at - counted_bytes));
      const std::size_t length = utf16_units(text_.substr(at, end - at));
      spans.offsets.push_back(static_cast<std::uint32_t>(counted_units));
      spans.lengths.push_back(static_cast<std::uint32_t>(length));
      counted_units += length;
      counted_bytes = end;
      pos = end;
    }
    return spans;
  }

 private:
  void read_query(std::string_view query) {
    const auto* q = reinterpret_cast<const unsigned char*>(query.data());
    for (std::size_t at = 0; at < query.size();) {
      const Decoded d = decode_at(q, at);
      at += d.length;
      matchers_.push_back(matcher_for(d.code_point));
      if (is_js_space(d.code_point) || is_json_punctuation(d.code_point)) needs_places_ = true;
    }
    // Under "both", a query without quotes, white space or punctuation can only match inside a key
    // or a value, so the walk that tells them apart is needed only for the others.
    if (scope_ != SearchScope::both) needs_places_ = true;
    if (!matchers_.empty()) choose_anchor();
  }

  CharMatcher matcher_for(char32_t code_point) const {
    CharMatcher m;
    m.code_point = code_point;
    m.folded =
        !case_sensitive_ && code_point < 0x10000 ? canonical_unit(static_cast<char16_t>(code_point)) : code_point;
    m.escapable = is_json_ && may_be_escaped(code_point);
    if (!m.escapable) return m;
    m.literal = code_point != '"' && code_point != '\\';
    if (code_point >= 0x10000) {
      const char32_t offset = code_point - 0x10000;
      m.escape_units.add(static_cast<char16_t>(0xD800 + (offset >> 10)));
      m.escape_units.add(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
      return m;
    }
    if (case_sensitive_)
      m.escape_units.add(static_cast<char16_t>(code_point));
    else
      m.escape_units = case_variants(static_cast<char16_t>(code_point));
    std::size_t letters = 0;
    for (char16_t unit : m.escape_units)
      if (char letter = short_escape(unit)) m.short_letters[letters++] = letter;
    return m;
  }

  // Where the scan for candidates looks. A query that starts with ASCII characters taken only as
  // themselves is one byte a character there in every match, so any of those may be the one looked
  // for, at its distance from the start: the one least common in JSON text, by a rough estimate.
  // Otherwise the scan looks for the bytes a match may start with: a backslash when the first
  // character may be escaped, and the first byte of each character it matches as itself.
  void choose_anchor() {
    std::size_t fixed = 0;
    while (fixed < matchers_.size() && !matchers_[fixed].escapable && matchers_[fixed].code_point < 0x80) ++fixed;
    if (fixed == 0) {
      anchor_ = 0;
      scanner_ = ByteScanner(first_bytes(matchers_.front()));
      return;
    }
    unsigned best_cost = ~0u;
    for (std::size_t index = 0; index < fixed; ++index) {
      const auto byte = static_cast<unsigned char>(matchers_[index].code_point);
      std::vector<unsigned char> bytes{byte};
      if (!case_sensitive_ && is_ascii_letter(byte)) bytes.push_back(static_cast<unsigned char>(byte ^ 0x20));
      unsigned cost = 0;
      for (unsigned char b : bytes) cost += json_byte_frequency(b);
      if (cost < best_cost) {
        best_cost = cost;
        anchor_ = index;
        scanner_ = ByteScanner(bytes);
      }
    }
  }

  std::vector<unsigned char> first_bytes(const CharMatcher& m) const {
    std::vector<unsigned char> bytes;
    if (m.escapable) bytes.push_back('\\');
    if (!m.literal) return bytes;
    if (case_sensitive_ || m.code_point >= 0x10000) {
      bytes.push_back(lead_byte(m.code_point));
      return bytes;
    }
    for (char32_t unit = 0; unit < 0x10000; ++unit) {
      if (unit >= 0xD800 && unit <= 0xDFFF) continue;
      if (canonical_unit(static_cast<char16_t>(unit)) == m.folded) bytes.push_back(lead_byte(unit));
    }
    return bytes;
  }

  // The next position in [from, to) where a match may start, or npos.
  std::size_t next_candidate(std::size_t from, std::size_t to) const {
    if (from + anchor_ >= n_) return npos;
    const std::size_t found = scanner_.find(s_, from + anchor_, std::min(n_, to + anchor_));
    return found == npos ? npos : found - anchor_;
  }

  // Where the query, matched from `at`, ends; npos when it does not match there.
  std::size_t match_at(std::size_t at) {
    std::size_t p = at;
    for (const CharMatcher& m : matchers_) {
      ++steps_;
      if (p >= n_) return npos;
      if (m.escapable && s_[p] == '\\') {
        p = escape_end(m, p);
      } else if (m.literal) {
        p = literal_end(m, p);
      } else {
        return npos;
      }
      if (p == npos) return npos;
    }
    return p;
  }

  std::size_t literal_end(const CharMatcher& m, std::size_t p) const {
    const Decoded d = decode_at(s_, p);
    const bool same = case_sensitive_ || d.code_point >= 0x10000 || m.code_point >= 0x10000
                          ? d.code_point == m.code_point
                          : canonical_unit(static_cast<char16_t>(d.code_point)) == m.folded;
    return same ? p + d.length : npos;
  }

  // The end of the escape at `p` (a backslash) when it stands for the query character `m`.
  std::size_t escape_end(const CharMatcher& m, std::size_t p) const {
    if (m.code_point >= 0x10000) {
      // A character beyond the BMP escaped: both halves of its surrogate pair as `\u` escapes.
      const std::size_t middle = unicode_escape_end(m.escape_units[0], p);
      return middle == npos || middle >= n_ || s_[middle] != '\\' ? npos
                                                                  : unicode_escape_end(m.escape_units[1], middle);
    }
    if (p + 1 >= n_) return npos;
    const unsigned char letter = s_[p + 1];
    const char wanted = case_sensitive_ ? static_cast<char>(letter) : ascii_lower(letter);
    if (wanted != 0 && std::find(m.short_letters.begin(), m.short_letters.end(), wanted) != m.short_letters.end())
      return p + 2;
    for (char16_t unit : m.escape_units) {
      const std::size_t end = unicode_escape_end(unit, p);
      if (end != npos) return end;
    }
    return npos;
  }

  // The end of a `\uXXXX` escape of `unit` at `p` (hex digits in either case; `\U` too when case
  // is ignored, as the page's pattern then takes it).
  std::size_t unicode_escape_end(char16_t unit, std::size_t p) const {
    if (p + 6 > n_ || s_[p] != '\\') return npos;
    const unsigned char u = s_[p + 1];
    if (u != 'u' && (case_sensitive_ || u != 'U')) return npos;
    unsigned value = 0;
    for (std::size_t k = 2; k < 6; ++k) {
      const int digit = hex_value(s_[p + k]);
      if (digit < 0) return npos;
      value = value * 16 + static_cast<unsigned>(digit);
    }
    return value == unit ? p + 6 : npos;
  }

  // Whether `at` lies inside an escape (after its backslash), where no character the user reads
  // starts: after an odd number of backslashes, or within the four characters after a `\u` whose
  // backslash follows an even number. The page counts those four in UTF-16 units; so does this.
  bool inside_escape(std::size_t at) {
    if (backslashes_before(at) % 2 == 1) return true;
    std::size_t start = at;
    std::size_t units = 0;
    while (start > 0 && units < 5) {
      std::size_t previous = start - 1;
      while (previous > 0 && (s_[previous] & 0xC0) == 0x80) --previous;
      units += start - previous == 4 ? 2 : 1;
      start = previous;
      if (units >= 2 && units <= 5 && s_[start] == '\\' && s_[start + 1] == 'u' && backslashes_before(start) % 2 == 0)
        return true;
    }
    return false;
  }

  // How many backslashes come right before `at`. The run last counted is kept, so that the matches
  // along one long run of backslashes (a query "\\" in `\\\\\\...`) do not count it again each.
  std::size_t backslashes_before(std::size_t at) {
    if (at == 0 || s_[at - 1] != '\\') return 0;
    if (at > run_start_ && at >= run_end_) {
      std::size_t end = run_end_;
      while (end < at && s_[end] == '\\') ++end;
      if (end == at) {
        run_end_ = end;
        return at - run_start_;
      }
    } else if (at > run_start_ && at <= run_end_) {
      return at - run_start_;
    }
    std::size_t start = at - 1;
    while (start > 0 && s_[start - 1] == '\\') --start;
    run_start_ = start;
    run_end_ = at;
    return at - start;
  }

  bool accepted(Place place) const {
    switch (scope_) {
      case SearchScope::keys:
        return place == Place::key;
      case SearchScope::values:
        return place == Place::value;
      case SearchScope::both:
        return place != Place::nothing;
    }
    return false;
  }

  bool stopped() const { return stop_ && stop_->load(std::memory_order_relaxed); }

  std::string_view text_;
  const unsigned char* s_;
  std::size_t n_;
  bool case_sensitive_;
  SearchScope scope_;
  bool is_json_;
  const std::atomic<bool>* stop_;
  std::vector<CharMatcher> matchers_;
  bool needs_places_ = false;
  // The scan looks for the query's character at `anchor_` (see choose_anchor).
  std::size_t anchor_ = 0;
  ByteScanner scanner_;
  std::size_t steps_ = 0;
  // The run of backslashes [run_start_, run_end_) counted last (run_start_ follows no backslash).
  std::size_t run_start_ = 0;
  std::size_t run_end_ = 0;
};

}  // namespace

std::optional<MatchSpans> find_matches(std::string_view text, const SearchQuery& query, bool is_json,
                                       const std::atomic<bool>* stop) {
  if (is_valid_utf8(text)) return find_matches_in_utf8(text, query, is_json, stop);
  return find_matches_in_utf8(to_valid_utf8(text), query, is_json, stop);
}

std::optional<MatchSpans> find_matches_in_utf8(std::string_view text, const SearchQuery& query, bool is_json,
                                               const std::atomic<bool>* stop) {
  if (text.size() > std::numeric_limits<std::uint32_t>::max()) throw std::length_error(errors::kTextTooLong);
  std::string_view query_text = query.text;
  std::string repaired_query;
  if (!is_valid_utf8(query_text)) {
    repaired_query = to_valid_utf8(query_text);
    query_text = repaired_query;
  }
  // A query of more characters than the text has bytes cannot match, however long the text: it
  // is not even read (a pasted query may be as large as the body).
  const auto characters = static_cast<std::size_t>(
      std::count_if(query_text.begin(), query_text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
  if (characters > text.size()) return MatchSpans{};
  return Finder(text, query_text, query, is_json, stop).run();
}

}  // namespace ostrelan::response_body
