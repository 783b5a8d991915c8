// How the page's body search compares letters when case is ignored. Its patterns are JavaScript
// regular expressions with the `i` flag and without `u`, which compare one UTF-16 code unit at a
// time by the language's Canonicalize: the unit's upper case when that is a single unit and does
// not take a non-ASCII unit to ASCII, else the unit itself (so "ß" and the "ſ" of "ſ"/"S" stay
// apart, and a character beyond the BMP never folds). The tables come from ICU's full case
// mappings in the root locale, the mappings JavaScript's toUpperCase and toLowerCase use.
#pragma once
#include <cstdint>
#include <vector>

namespace ostrelan::response_body {

// The unit a case-insensitive match compares: two units match when their canonical units agree.
char16_t canonical_unit(char16_t unit);

// `unit` followed by its lower and upper case where each is a single other unit, as the page
// lists the forms a JSON escape of the unit may take ("é" -> é, É; "K" (Kelvin) -> K, k).
std::vector<char16_t> case_variants(char16_t unit);

}  // namespace ostrelan::response_body
