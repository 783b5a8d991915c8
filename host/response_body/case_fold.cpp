/*
 * Builds, on first use, a table from every UTF-16 unit to the unit a case-insensitive compare
 * uses, taken from ICU's upper-case mapping of that unit alone, and reads it in canonical_unit.
 * case_variants asks ICU directly for a unit's single-unit lower and upper cases instead.
 */
#include "response_body/case_fold.h"

#include <unicode/ustring.h>

#include <array>
#include <memory>

namespace ostrelan::response_body {
namespace {

enum class Mapping { upper, lower };

// The full case mapping of one unit, when it is a single unit; otherwise the unit itself. A lone
// surrogate maps to itself.
char16_t single_unit_mapping(char16_t unit, Mapping mapping) {
  const UChar source = unit;
  std::array<UChar, 8> mapped{};
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length =
      mapping == Mapping::upper
          ? u_strToUpper(mapped.data(), static_cast<int32_t>(mapped.size()), &source, 1, "", &status)
          : u_strToLower(mapped.data(), static_cast<int32_t>(mapped.size()), &source, 1, "", &status);
  // A mapping that fails or yields several units leaves the unit as it is: "ß" upper-cases to
  // "SS", two units, so it stays "ß".
  if (U_FAILURE(status) || length != 1) return unit;
  return static_cast<char16_t>(mapped[0]);
}

using CanonicalTable = std::array<char16_t, 0x10000>;

std::unique_ptr<const CanonicalTable> build_canonical_table() {
  auto table = std::make_unique<CanonicalTable>();
  for (std::uint32_t unit = 0; unit < 0x10000; ++unit) {
    const auto ch = static_cast<char16_t>(unit);
    // A non-ASCII unit whose upper case is ASCII keeps itself: "ſ" upper-cases to "S", yet its
    // table entry stays "ſ".
    const char16_t upper = single_unit_mapping(ch, Mapping::upper);
    (*table)[unit] = ch >= 0x80 && upper < 0x80 ? ch : upper;
  }
  return table;
}

}  // namespace

char16_t canonical_unit(char16_t unit) {
  // The 65,536 ICU calls run once, on the first call, under the language's guarantee for static
  // initialisation.
  static const std::unique_ptr<const CanonicalTable> table = build_canonical_table();
  return (*table)[unit];
}

UnitSet case_variants(char16_t unit) {
  UnitSet variants;
  variants.add(unit);
  // UnitSet::add drops repeats, so a unit without other cases gives a set of one.
  for (Mapping mapping : {Mapping::lower, Mapping::upper}) variants.add(single_unit_mapping(unit, mapping));
  return variants;
}

}  // namespace ostrelan::response_body
