/*
 * Keeps the token around the last position asked and walks only forward. advance_to hops from
 * opening quote to opening quote, skipping each string with string_end. Only when the asked
 * position lies before the next quote does literal_around read the bytes around it. A string
 * followed, after white space, by a colon is a key; any other string or literal is a value.
 */
#include "response_body/json_places.h"

#include "response_body/byte_scan.h"

namespace ostrelan::response_body {
namespace {

bool is_json_space(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// Whatever is no white space, quote or punctuation belongs to a number or a literal.
bool is_literal_char(char c) {
  switch (c) {
    case ' ':
    case '\n':
    case '\r':
    case '\t':
    case '"':
    case '{':
    case '}':
    case '[':
    case ']':
    case ',':
    case ':':
      return false;
    default:
      return true;
  }
}

}  // namespace

Place JsonPlaces::place_of(std::size_t from, std::size_t to) {
  advance_to(from);
  if (from < start_ || to > end_ || place_ == Place::nothing) return Place::nothing;
  // A string's quotes are not its content: for "ab" at bytes [10, 14), the span [11, 13) counts
  // and [10, 12) gives nothing.
  if (text_[start_] != '"') return place_;
  // Inside a string: between its quotes.
  return from > start_ && to < end_ ? place_ : Place::nothing;
}

void JsonPlaces::advance_to(std::size_t at) {
  // Later matches inside the same token need no walk.
  if (at >= start_ && at < end_) return;
  for (;;) {
    if (!next_quote_known_) {
      next_quote_ = find_byte(text_, '"', pos_);
      next_quote_known_ = true;
    }
    const std::size_t quote = next_quote_;
    // No string opens at or before `at`, so it lies in a literal, white space or punctuation.
    if (quote == std::string_view::npos || quote > at) {
      literal_around(at);
      return;
    }
    const std::size_t end = string_end(quote);
    pos_ = end;
    next_quote_known_ = false;
    // A string ending at or before `at` cannot hold it, so the loop moves on to the next one.
    if (end > at) {
      std::size_t next = end;
      while (next < text_.size() && is_json_space(text_[next])) ++next;
      start_ = quote;
      end_ = end;
      place_ = next < text_.size() && text_[next] == ':' ? Place::key : Place::value;
      return;
    }
  }
}

void JsonPlaces::literal_around(std::size_t at) {
  // The backward walk stops at pos_, the end of the last string passed, and never reads back into
  // it.
  std::size_t start = at;
  while (start > pos_ && is_literal_char(text_[start - 1])) --start;
  std::size_t end = at;
  while (end < text_.size() && is_literal_char(text_[end])) ++end;
  start_ = start;
  end_ = end;
  // Punctuation or white space at `at` leaves an empty token, which is nothing.
  place_ = end > start ? Place::value : Place::nothing;
}

// The position after the closing quote of the string opening at `opening_quote`, or the text's end.
std::size_t JsonPlaces::string_end(std::size_t opening_quote) const {
  std::size_t quote = find_byte(text_, '"', opening_quote + 1);
  while (quote != std::string_view::npos) {
    std::size_t backslashes = 0;
    while (text_[quote - 1 - backslashes] == '\\') ++backslashes;
    // An odd run of backslashes escapes the quote; `\\"` has two, so that quote closes the string.
    if (backslashes % 2 == 0) return quote + 1;
    quote = find_byte(text_, '"', quote + 1);
  }
  // An unclosed string runs to the end of the text.
  return text_.size();
}

}  // namespace ostrelan::response_body
