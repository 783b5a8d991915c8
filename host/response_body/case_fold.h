// How the page's body search compares letters when case is ignored. Its patterns are JavaScript
// regular expressions with the `i` flag and without `u`, which compare one UTF-16 code unit at a
// time by the language's Canonicalize: the unit's upper case when that is a single unit and does
// not take a non-ASCII unit to ASCII, else the unit itself (so "ß" and the "ſ" of "ſ"/"S" stay
// apart, and a character beyond the BMP never folds). The tables come from ICU's full case
// mappings in the root locale, the mappings JavaScript's toUpperCase and toLowerCase use.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>

namespace ostrelan::response_body {

// The unit a case-insensitive match compares: two units match when their canonical units agree.
char16_t canonical_unit(char16_t unit);

// A few distinct units, in the order added (at most three: a unit and its two other cases). Held
// in place, as a query of a million characters holds a million of them.
class UnitSet {
 public:
  void add(char16_t unit) {
    if (std::find(begin(), end(), unit) == end()) units_[count_++] = unit;
  }
  const char16_t* begin() const { return units_.data(); }
  const char16_t* end() const { return units_.data() + count_; }
  char16_t operator[](std::size_t index) const { return units_[index]; }

 private:
  std::array<char16_t, 3> units_{};
  std::uint8_t count_ = 0;
};

// `unit` followed by its lower and upper case where each is a single other unit, as the page
// lists the forms a JSON escape of the unit may take ("é" -> é, É; "K" (Kelvin) -> K, k).
UnitSet case_variants(char16_t unit);

}  // namespace ostrelan::response_body
