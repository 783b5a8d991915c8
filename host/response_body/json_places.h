// Says what a position of a JSON text lies in: a key, a value (a string, number or literal) or
// neither (white space and punctuation), for positions asked in increasing order. It hops from
// string to string, since only strings can hide punctuation; what lies between two strings is read
// only around the positions asked. It does not validate: the text was read as JSON already, and a
// walk over anything else still ends. This is the page's walk (ui/core/responses/search/
// jsonTokenWalker.ts) over UTF-8 bytes: every character it looks at is ASCII, so byte positions
// keep the order of the page's UTF-16 positions.
#pragma once
#include <cstddef>
#include <string_view>

namespace ostrelan::response_body {

enum class Place { nothing, key, value };

class JsonPlaces {
 public:
  explicit JsonPlaces(std::string_view text) : text_(text) {}

  // What the bytes [from, to) lie wholly inside. `from` must not be less than in the call before.
  Place place_of(std::size_t from, std::size_t to);

 private:
  void advance_to(std::size_t at);
  void literal_around(std::size_t at);
  std::size_t string_end(std::size_t opening_quote) const;

  std::string_view text_;
  // Outside any string: where the next string is looked for.
  std::size_t pos_ = 0;
  // The next string's opening quote at or after pos_ (npos: none), once looked for.
  std::size_t next_quote_ = 0;
  bool next_quote_known_ = false;
  // The token holding the last position asked: [start_, end_) and what it is.
  std::size_t start_ = 0;
  std::size_t end_ = 0;
  Place place_ = Place::nothing;
};

}  // namespace ostrelan::response_body
